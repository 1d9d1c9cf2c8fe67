#pragma once
// Orders as shops let them be downloaded, with their quirks, for the reader's
// tests and the panel's.
#include <string>

namespace wm::test {

// LCSC's order details: dollars in the header, quotes around every field of
// some rows, a resistor's description with signs of its own.
inline const std::string LcscOrder =
    "LCSC Part Number,Manufacture Part Number,Manufacturer,Customer NO.,Package,Description,"
    "RoHS,Order Qty.,Min\\Mult Order Qty.,Unit Price($),Order Price($)\r\n"
    "C7593,NE555DR,Texas Instruments,,SOIC-8,8-SOIC Timer IC,YES,40,5\\5,0.2074,8.30\r\n"
    "\"C25804\",\"0603WAF1002T5E\",\"UNI-ROYAL(Uniroyal Elec)\",\"\",\"0603\",\"100mW Thick Film "
    "Resistors 75V ±1% 10kΩ 0603\",\"YES\",\"100\",\"100\\100\",\"0.0008\",\"0.08\"\r\n"
    "C2286,KT-0603R,Hubei KENTO Elec,,0603,Red 0603 LED <20mA>,YES,20,20\\20,0.0112,0.22\r\n";

// TME's export: a byte-order mark, semicolons, CR LF, prices in złoty
// without VAT with a decimal comma, descriptions holding semicolons quoted.
inline const std::string TmeOrder =
    "\xEF\xBB\xBFLp.;Symbol;Symbol producenta;Producent;Opis;Ilość;Jm;Cena netto;"
    "Wartość netto;VAT\r\n"
    "1;1N4148-DIO;1N4148;DIOTEC SEMICONDUCTOR;\"Dioda: przełączająca; THT; 100V; 0,15A\";100;"
    "szt.;0,0654;6,54;23%\r\n"
    "2;NE555P;NE555P;TEXAS INSTRUMENTS;\"IC: peryferyjny; timer; DIP8\";10;szt.;1,2345;12,35;"
    "23%\r\n"
    "3;ZL201-40G;ZL201-40G;CONNFLY;\"Listwa kołkowa; męskie; 2,54mm\";5;szt.;1 234,50;"
    "6 172,50;23%\r\n"
    ";;;;;;;Razem:;6 191,39;\r\n";

} // namespace wm::test
