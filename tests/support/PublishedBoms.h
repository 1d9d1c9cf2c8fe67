#pragma once
// Parts lists in the shapes that tools publish them, with their quirks, for
// the reader's tests and the panel's. The fuzz target's seeds hold the same
// bytes.
#include <QStringList>
#include <string>

namespace wm::test {

// The pieces of all edit lines, each line's count read between "<i|" and
// "|i>"; -1 when one is no whole number.
inline int Pieces(const QStringList& lines) {
    int pieces = 0;
    for (const QString& line : lines) {
        bool ok = false;
        pieces +=
            line.section(QStringLiteral("<i|"), 1).section(QStringLiteral("|i>"), 0, 0).toInt(&ok);
        if (!ok) return -1;
    }
    return pieces;
}

// A PCB editor's BOM: semicolons, every text quoted, a trailing separator on
// each line, and a first row of parts without references or name.
// 6 lines, 12 pieces, 1 row without a name.
inline const std::string PcbEditorBom =
    "\"Id\";\"Designator\";\"Footprint\";\"Quantity\";\"Designation\";\"Supplier and ref\";\n"
    "1;\"\";\"\";38;\"\";;;\n"
    "2;\"C1,C2,C4,C7\";\"C_0805_2012Metric\";4;\"100nF\";;;\n"
    "3;\"C3\";\"CP_Radial_D8.0mm_P3.50mm\";1;\"220uF\";;;\n"
    "4;\"R1,R2\";\"R_0805_2012Metric\";2;\"120\xE2\x84\xA6\";;;\n"
    "5;\"R3,R4,R5\";\"R_0805_2012Metric\";3;\"10kΩ\";;;\n"
    "6;\"U1\";\"SOIC-8_3.9x4.9mm_P1.27mm\";1;\"NE555\";;;\n"
    "7;\"J1\";\"PinHeader_1x03_P2.54mm_Vertical\";1;\"Conn_01x03\";;;\n";

// KiCad's plugin grouped by value: five rows about the source, then the parts
// one by one (no count) and again collated, under the same header.
// 6 lines, 9 pieces.
inline const std::string KiCadGroupedBom =
    "\"Source:\",\"/home/ania/projekty/zasilacz/zasilacz.sch\"\n"
    "\"Date:\",\"sob, 12 mar 2022, 10:41:07\"\n"
    "\"Tool:\",\"Eeschema (5.1.9)-1\"\n"
    "\"Generator:\",\"/usr/share/kicad/plugins/bom_csv_grouped_by_value.py\"\n"
    "\"Component Count:\",\"9\"\n"
    "\n"
    "\"Individual Components:\"\n"
    "\n"
    "\"Item\",\"Qty\",\"Reference(s)\",\"Value\",\"LibPart\",\"Footprint\",\"Datasheet\"\n"
    "\"\",\"\",\"C1\",\"100nF\",\"Device:C\",\"Capacitor_SMD:C_0805_2012Metric\",\"~\"\n"
    "\"\",\"\",\"C2\",\"100nF\",\"Device:C\",\"Capacitor_SMD:C_0805_2012Metric\",\"~\"\n"
    "\"\",\"\",\"C3\",\"470uF\",\"Device:CP\",\"Capacitor_THT:CP_Radial_D10.0mm_P5.00mm\",\"~\"\n"
    "\"\",\"\",\"D1\",\"1N4007\",\"Diode:1N4007\",\"Diode_THT:D_DO-41_SOD81_P10.16mm_Horizontal\","
    "\"http://www.vishay.com/docs/88503/1n4001.pdf\"\n"
    "\"\",\"\",\"D2\",\"1N4007\",\"Diode:1N4007\",\"Diode_THT:D_DO-41_SOD81_P10.16mm_Horizontal\","
    "\"http://www.vishay.com/docs/88503/1n4001.pdf\"\n"
    "\"\",\"\",\"R1\",\"10k\",\"Device:R\",\"Resistor_SMD:R_0805_2012Metric\",\"~\"\n"
    "\"\",\"\",\"R2\",\"10k\",\"Device:R\",\"Resistor_SMD:R_0805_2012Metric\",\"~\"\n"
    "\"\",\"\",\"R3\",\"1k\",\"Device:R\",\"Resistor_SMD:R_0805_2012Metric\",\"~\"\n"
    "\"\",\"\",\"U1\",\"LM7805_TO220\",\"Regulator_Linear:LM7805_TO220\","
    "\"Package_TO_SOT_THT:TO-220-3_Vertical\",\"http://www.fairchildsemi.com/ds/LM/LM7805.pdf\"\n"
    "\n"
    "\n"
    "\n"
    "\"Collated Components:\"\n"
    "\n"
    "\"Item\",\"Qty\",\"Reference(s)\",\"Value\",\"LibPart\",\"Footprint\",\"Datasheet\"\n"
    "\"1\",\"2\",\"C1, C2\",\"100nF\",\"Device:C\",\"Capacitor_SMD:C_0805_2012Metric\",\"~\"\n"
    "\"2\",\"1\",\"C3\",\"470uF\",\"Device:CP\",\"Capacitor_THT:CP_Radial_D10.0mm_P5.00mm\",\"~\"\n"
    "\"3\",\"2\",\"D1, D2\",\"1N4007\",\"Diode:1N4007\","
    "\"Diode_THT:D_DO-41_SOD81_P10.16mm_Horizontal\","
    "\"http://www.vishay.com/docs/88503/1n4001.pdf\"\n"
    "\"4\",\"2\",\"R1, R2\",\"10k\",\"Device:R\",\"Resistor_SMD:R_0805_2012Metric\",\"~\"\n"
    "\"5\",\"1\",\"R3\",\"1k\",\"Device:R\",\"Resistor_SMD:R_0805_2012Metric\",\"~\"\n"
    "\"6\",\"1\",\"U1\",\"LM7805_TO220\",\"Regulator_Linear:LM7805_TO220\","
    "\"Package_TO_SOT_THT:TO-220-3_Vertical\",\"http://www.fairchildsemi.com/ds/LM/LM7805.pdf\"\n";

// An EasyEDA export for LCSC: a byte order mark, CR LF, ohm and Greek mu
// signs in values, and no value for the ICs, diodes and connectors, which
// name them in Manufacturer Part or, without one, in Device.
// 7 lines, 11 pieces.
inline const std::string EasyEdaBom =
    "\xEF\xBB\xBF"
    "Designators,Quantity,Value,Voltage Rating,Device,Footprint,Manufacturer,Manufacturer Part,"
    "Supplier,Supplier Part,Notes\r\n"
    "\"C1,C2,C5\",3,100nF,50V,CL10B104KB8NNNC,C0603,SAMSUNG(三星),CL10B104KB8NNNC,LCSC,C1591,\r\n"
    "\"R1,R2\",2,10kΩ,,0603WAF1002T5E,R0603,UNI-ROYAL(厚声),0603WAF1002T5E,LCSC,C25804,\r\n"
    "R3,1,120Ω,,0603WAF1200T5E,R0603,UNI-ROYAL(厚声),0603WAF1200T5E,LCSC,C22787,\r\n"
    "L1,1,4.7\xCE\xBCH,,SWPA4030S4R7MT,IND-SMD_L4.0-W4.0,Sunlord(顺络),SWPA4030S4R7MT,LCSC,C35257,"
    "\r\n"
    "U1,1,,,AMS1117-3.3,SOT-223-3,AMS,AMS1117-3.3,LCSC,C6186,\r\n"
    "D1,1,,,SS34,SMA,MDD,SS34,LCSC,C8678,\r\n"
    "\"J1,J2\",2,,,HDR-M-2.54_1x4,HDR-M-2.54_1x4,BOOMELE(博穆精密),,LCSC,C124378,\r\n";

// A list for ordering from distributors: no value column, the parts named by
// Part Number or, without one, by Description.
// 6 lines, 10 pieces.
inline const std::string DistributorBom =
    "References,Qty,Description,Part Number,Manufacturer,Mouser,Digikey\n"
    "\"C1,C2,C3,C4\",4,\"Capacitor, ceramic, 100nF 50V X7R 0603\",CL10B104KB8NNNC,Samsung,"
    "187-CL10B104KB8NNNC,1276-1000-1-ND\n"
    "L1,1,Inductor 22\xCE\xBCH 1A,,,,\n"
    "\"R1,R2\",2,Resistor 10kΩ 1% 0603,RC0603FR-0710KL,Yageo,603-RC0603FR-0710KL,"
    "311-10.0KHRCT-ND\n"
    "R3,1,Resistor 4.7kΩ 1% 0603,,,,\n"
    "U1,1,\"Microcontroller, AVR, 32KB flash\",ATMEGA328P-AU,Microchip,556-ATMEGA328P-AU,"
    "ATMEGA328P-AU-ND\n"
    "Y1,1,Crystal 16MHz HC49,,,,\n";

} // namespace wm::test
