#!/usr/bin/env python3
"""Makes stock files and edit lists for the tests and the benchmarks.

    make_stock.py stock KINDS OUT.wlx [--seed N]
        the options line, then KINDS kind lines of unique names; CRLF, Windows-1250
    make_stock.py editlist LINES STOCK.wlx OUT.txt [--seed N] [--bad PERCENT]
        LINES lines adding a count to a kind of STOCK.wlx named as it stands or
        in capitals; --bad PERCENT of them name no kind or are broken

The same arguments always give the same bytes (random.Random is stable for a seed).
"""
import argparse
import random

OPTIONS = "<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|0|t><p|0|p><x|680|x><y|430|y>"

# Polish letters in every field, so the Windows-1250 bytes above 127 are exercised.
PARTS = [
    ("Rezystor", "opornik", ("0,25W", "0,5W", "1W"), ("R", "k", "M")),
    ("Kondensator", "C", ("ceramiczny", "elektrolityczny", "foliowy"), ("pF", "nF", "uF")),
    ("Dioda", "D", ("prostownicza", "Zenera", "Schottky'ego", "świecąca"), ("V", "A")),
    ("Cewka", "dławik", ("osiowa", "SMD", "toroidalna"), ("uH", "mH")),
    ("Układ scalony", "IC", ("DIP8", "DIP14", "SO8", "TQFP32"), ("",)),
    ("Tranzystor", "T", ("NPN", "PNP", "MOSFET-N", "MOSFET-P"), ("",)),
    ("Złącze", "gniazdo", ("żeńskie", "męskie", "kątowe"), ("pin",)),
    ("Przekaźnik", "K", ("5V", "12V", "24V"), ("",)),
]
# Part numbers of the kinds without a value; the benchmarks search for "lm358".
TYPES = {
    "Układ scalony": ("LM358", "LM393", "NE555", "TL072", "TL431", "74HC04", "74HC595", "CD4060"),
    "Tranzystor": ("BC547", "BC640", "2N7000", "IRF520", "BD135"),
    "Przekaźnik": ("RM84", "HF46F", "JQC-3F"),
}
STEPS = (1.0, 1.2, 1.5, 2.2, 3.3, 4.7, 6.8, 8.2)
NOTES = ("półka", "szuflada", "pudełko", "regał", "zapas", "z odzysku", "nowe", "używane",
         "zamówić", "ściągnięte z płytki", "źródło: hurtownia", "łączówki", "żółta etykieta")


def number(value):
    text = ("%g" % value).replace(".", ",")
    return text


def make_kind(rng, used_names):
    base, short, variants, units = rng.choice(PARTS)
    variant = rng.choice(variants)
    unit = rng.choice(units)
    value = number(rng.choice(STEPS) * 10 ** rng.randrange(0, 4))
    core = "%s %s" % (value, unit) if unit else rng.choice(TYPES[base])
    name = "%s %s %s" % (base, variant, core)
    # A repeated name gets the next number of its own; "nr" keeps it apart from the values.
    seen = used_names.get(name, 0)
    used_names[name] = seen + 1
    unique = name if seen == 0 else "%s nr %d" % (name, seen + 1)
    synonyms = ", ".join(sorted({"%s %s" % (short, core), core.replace(",", "."), variant}))
    note = "; ".join(rng.sample(NOTES, rng.randrange(0, 4)))
    price = "%d,%02d" % (rng.randrange(0, 40), rng.randrange(0, 100))
    return unique, synonyms, note, price


def write(path, lines):
    with open(path, "wb") as out:
        out.write(b"".join(line.encode("cp1250") + b"\r\n" for line in lines))


def make_stock(kinds, path, seed):
    rng = random.Random(seed)
    names = {}
    lines = [OPTIONS]
    for _ in range(kinds):
        name, synonyms, note, price = make_kind(rng, names)
        lines.append("<n|%s|n> <i|%d|i> <u|%d|u> <s|%s|s> <o|%s|o> <c|%s|c>" % (
            name, rng.randrange(500), rng.randrange(200), synonyms, note, price))
    write(path, lines)


def field(line, key):
    start, end = line.find("<%s|" % key), line.find("|%s>" % key)
    return line[start + 3:end] if 0 <= start < end else ""


BROKEN = ("", "    ", "<i|dwa|i> <n|Rezystor|n>", "<I|3|I> <N|Dioda|N>", "<i|1|i> <n|", "n|x|n>")


def make_editlist(count, stock, path, seed, bad):
    rng = random.Random(seed)
    with open(stock, "rb") as f:
        names = [field(l, "n") for l in f.read().decode("cp1250").split("\r\n")[1:] if l]
    lines = []
    for _ in range(count):
        roll = rng.uniform(0, 100)
        if roll < bad / 2:
            lines.append("<i|%d|i> <n|Brak takiego %06d|n>" % (rng.randrange(1, 10), rng.randrange(10**6)))
        elif roll < bad:
            lines.append(rng.choice(BROKEN))
        else:
            name = rng.choice(names)
            if rng.random() < 0.3:
                name = name.upper()
            lines.append("<i|%d|i> <n|%s|n>" % (rng.randrange(1, 20), name))
    write(path, lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="what", required=True)
    stock = sub.add_parser("stock")
    stock.add_argument("kinds", type=int)
    stock.add_argument("out")
    stock.add_argument("--seed", type=int, default=1)
    edits = sub.add_parser("editlist")
    edits.add_argument("lines", type=int)
    edits.add_argument("stock")
    edits.add_argument("out")
    edits.add_argument("--seed", type=int, default=1)
    edits.add_argument("--bad", type=float, default=0.0)
    args = parser.parse_args()
    if args.what == "stock":
        make_stock(args.kinds, args.out, args.seed)
    else:
        make_editlist(args.lines, args.stock, args.out, args.seed, args.bad)


if __name__ == "__main__":
    main()
