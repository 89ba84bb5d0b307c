/*
 * Builds a reproducible, randomly varied bill of materials and writes it as a CSV file.
 * MakePartGroups draws distinct parts from a seed: PickKind chooses a kind, one Make* function
 * fills the group's value, maker, part number, description and footprint, SetCommon adds supplier
 * and library fields, and AssignCounts spreads the requested lines over the groups. WriteBomFile
 * splits each group's count into short runs, shuffles them, numbers designators per prefix and
 * streams the lines through a buffer into the file. Every random choice comes from TRandom in a
 * fixed order, so adding, removing or reordering a draw changes every later part for the same
 * seed.
 */
#include "bench/BomGenerator.h"
#include "engine/CsvText.h"
#include "engine/FieldCatalogue.h"
#include "host/ErrorText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace bench {

namespace {

// splitmix64 with our own bounded draws and shuffle: the standard distributions differ
// between library implementations, and the same seed must give the same file everywhere.
class TRandom {
public:
    // The whole stream of draws follows from the seed alone: two generators built from the same
    // seed return the same values call for call.
    explicit TRandom(std::uint64_t seed) : state_(seed) {}

    // Each call advances the state by a fixed increment and returns a mix of the new state, so the
    // n-th result depends only on the seed and n.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // n must be nonzero; the result is the 64-bit draw reduced modulo n, from 0 to n - 1.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

    // Keeps the top 53 bits and scales them by 2^-53, so the result lies in [0, 1) on a grid of
    // 2^-53 and is never 1.0.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    // True with probability p: Chance(0.4) holds for draws below 0.4; a p of 0 never holds and a p
    // of 1 always does.
    bool Chance(double p) { return Unit() < p; }

    // items must be nonempty, since Below needs a nonzero bound; each element is equally likely.
    template <class T> const T& Pick(std::span<const T> items) {
        return items[Below(items.size())];
    }

private:
    std::uint64_t state_;
};

// Lets the std::array tables below be passed without spelling out a span at each call.
template <class T, std::size_t N> const T& Pick(TRandom& rng, const std::array<T, N>& items) {
    return rng.Pick(std::span<const T>(items));
}

// Each character is an independent decimal digit, so leading zeros occur, as in 042; a count of
// zero returns an empty string and consumes no draws.
std::string Digits(TRandom& rng, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        s += static_cast<char>('0' + rng.Below(10));
    }
    return s;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return u;
}

// Most boards buy their passives from a preferred maker (choice 0) and the rest from a few
// others.
std::size_t PreferredOrOther(TRandom& rng, std::size_t makers) {
    // makers must be at least 2. Choice 0 comes with probability 0.4 and each other maker with 0.6
    // / (makers - 1), which is 12% each for six makers. Choosing 0 consumes one draw, any other
    // choice two.
    return rng.Chance(0.4) ? 0 : 1 + rng.Below(makers - 1);
}

// --- fields most parts share -------------------------------------------------------------

void SetSupplier(TRandom& rng, TPartGroup& g, std::string_view mpn) {
    // The part number passed in must already be final, because the Digi-Key and Mouser order codes
    // embed it.
    std::string& supplier = g.fields[PartField(3)];
    std::string& order = g.fields[PartField(4)];
    // Six equal outcomes with two given to Digi-Key, so Digi-Key takes a third of parts and
    // outcome 5 leaves a sixth with no supplier and no order number.
    switch (rng.Below(6)) {
    case 0:
    case 1:
        supplier = "Digi-Key";
        // For the part number RC0603FR-074K7L this gives something like 123-RC0603FR-074K7LCT-ND.
        order = Digits(rng, 3) + "-" + std::string(mpn) + "CT-ND";
        break;
    case 2:
        supplier = "Mouser";
        order = Digits(rng, 3) + "-" + std::string(mpn);
        break;
    case 3:
        supplier = "Farnell";
        order = Digits(rng, 7);
        break;
    case 4:
        supplier = "LCSC";
        // The bound draw runs before Digits is called, giving C plus five or six digits, such as
        // C12345.
        order = "C" + Digits(rng, 5 + rng.Below(2));
        break;
    default: // no supplier chosen yet: both fields stay empty
        break;
    }
}

// Adds the fields most parts share; every Make* function calls it last.
void SetCommon(TRandom& rng, TPartGroup& g, std::string_view symbol, std::string_view library) {
    // Active appears twice, so a written lifecycle is Active half the time and NRND or Preferred a
    // quarter each.
    static constexpr std::array<std::string_view, 4> kLifecycle = {"Active", "Active", "NRND",
                                                                   "Preferred"};
    // Reads the part number the caller has already stored, so every Make* function must set
    // PartField(2) before calling SetCommon.
    SetSupplier(rng, g, g.fields[PartField(2)]);
    // A lifecycle is written for 40% of parts and the approval mark for 20%.
    if (rng.Chance(0.4)) {
        g.fields[PartField(13)] = Pick(rng, kLifecycle);
    }
    if (rng.Chance(0.2)) {
        g.fields[PartField(16)] = "Approved";
    }
    // The symbol is always written; the library name goes in for 60% of parts and a revision from
    // Rev A to Rev D for 10%.
    g.fields[LibraryField(1)] = symbol;
    if (rng.Chance(0.6)) {
        g.fields[LibraryField(2)] = library;
    }
    if (rng.Chance(0.1)) {
        g.fields[LibraryField(3)] = "Rev " + std::string(1, static_cast<char>('A' + rng.Below(4)));
    }
}

// --- resistors ------------------------------------------------------------------------

constexpr std::array<int, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
// Stored as ten times the usual E24 values so that, like kE96, every entry has three digits and
// fits TOhms::m.
constexpr std::array<int, 24> kE24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                      330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};

// One chip size with its metric name, its power rating and the size codes that two of
// MakeResistor's part number schemes use.
struct TResistorPackage {
    std::string_view imperial;
    std::string_view metric;
    std::string_view power;
    std::string_view panasonic;
    std::string_view koa;
};
constexpr std::array<TResistorPackage, 6> kResistorPackages = {{
    {"0201", "0603", "1/20W", "1G", "1H"},
    {"0402", "1005", "1/16W", "2R", "1E"},
    {"0603", "1608", "1/10W", "3E", "1J"},
    {"0805", "2012", "1/8W", "6E", "2A"},
    {"1206", "3216", "1/4W", "8E", "2B"},
    {"2512", "6332", "1W", "1T", "3A"},
}};

// A resistance of three significant digits `m` (100 to 999) times 10^d ohms, d from -1.
struct TOhms {
    // Three significant digits, 100 to 999; the nonzero leading digit is what stops the
    // trailing-zero loop in Scaled at the point.
    int m;
    // Decimal exponent; MakeResistor draws it from -1 to 4, so values run from 10 ohms (100, -1)
    // to 9.76 megohms (976, 4).
    int d;

    // The value scaled to R, k or M with a decimal point: "49.9", "4.7", "100".
    std::string Scaled(char& unit) const {
        // Number of digits before the point of the plain ohm value: 4.7k is 470 with d = 1, so 4
        // digits.
        const int digits = 3 + d; // digits before the point, unscaled
        // Picks the largest unit that leaves at least one digit before the point: 4 to 6 digits
        // give k, 7 give M, 2 or 3 stay in ohms.
        const int e = digits > 6 ? 6 : digits > 3 ? 3 : 0;
        unit = e == 6 ? 'M' : e == 3 ? 'k' : 'R';
        std::string s = std::to_string(m);
        // Where the point falls inside the three digits of m after scaling; for 470 with d = 1 it
        // is 1, so 470 becomes 4.70 and then 4.7.
        const int point = digits - e;
        // With d from -1 to 4 the point falls at 1, 2 or 3, so the append adds nothing in that
        // range; 100 with d = 3 returns 100 with unit k.
        if (point >= 3) {
            s.append(static_cast<std::size_t>(point - 3), '0');
            return s;
        }
        // Trailing zeros after the point go, then a bare point: 100 with d = 2 gives 10.0, which
        // trims to 10.
        s.insert(static_cast<std::size_t>(point), 1, '.');
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
        return s;
    }

    // "10k", "4.7k", "49.9R", "1M".
    std::string Display() const {
        char unit = 'R';
        std::string s = Scaled(unit); // sets `unit`, so it must run before the append
        return s + unit;
    }

    // Letter in place of the point, upper case: "10K", "4K7", "49R9".
    std::string Rkm(std::size_t width = 0) const {
        // The unit letter replaces the point, or follows a whole number, and width then pads zeros
        // on the right: with width 4, 10k gives 10K0, 4.7k gives 4K70, 1M gives 1M00 and 49.9 ohms
        // stays 49R9.
        char unit = 'R';
        std::string s = Scaled(unit);
        const char letter = unit == 'k' ? 'K' : unit;
        const std::size_t point = s.find('.');
        if (point == std::string::npos) {
            s += letter;
        } else {
            s[point] = letter;
        }
        if (s.size() < width) {
            s.append(width - s.size(), '0');
        }
        return s;
    }

    // Three digits and a multiplier digit: "1002" for 10k, "49R9" below 100 ohms.
    std::string Code4() const {
        // Only d = -1 is negative in MakeResistor's range, and there R takes the place of the
        // point: 499 gives 49R9 and 100 gives 10R0. Otherwise the exponent digit follows the three
        // digits: 470 with d = 1 gives 4701.
        const std::string s = std::to_string(m);
        if (d < 0) {
            return s.substr(0, 2) + "R" + s.substr(2);
        }
        return s + std::to_string(d);
    }

    // Gives 4.7K OHM for 4.7k, and 49.9 OHM for values below a kilohm, where no unit letter is
    // added.
    std::string DescriptionValue() const {
        char unit = 'R';
        std::string s = Scaled(unit);
        return Upper(s) + (unit == 'R' ? "" : std::string(1, unit == 'k' ? 'K' : 'M')) + " OHM";
    }
};

// Fills one resistor group: package, tolerance and value are drawn first, and the chosen maker's
// part number is built from those same three, so the text fields agree with each other.
void MakeResistor(TRandom& rng, TPartGroup& g) {
    g.prefix = "R";
    const TResistorPackage& p = Pick(rng, kResistorPackages);
    const double t = rng.Unit();
    // F (1%) for 70% of draws, J (5%) for 25% and B (0.1%) for the remaining 5%; the letter goes
    // into several part numbers as it stands.
    const char tol = t < 0.7 ? 'F' : t < 0.95 ? 'J' : 'B';
    const std::string_view tolText = tol == 'F' ? "1%" : tol == 'J' ? "5%" : "0.1%";
    // 5% parts take E24 values and the others E96. The elements of a braced initializer are
    // evaluated left to right, so the mantissa draw always precedes the exponent draw.
    const TOhms ohms{tol == 'J' ? Pick(rng, kE24) : Pick(rng, kE96),
                     static_cast<int>(rng.Below(6)) - 1};
    const std::string imperial(p.imperial);
    std::string mpn;
    std::string maker;
    // Yageo is the preferred maker at 40%; the other five share the rest.
    switch (PreferredOrOther(rng, 6)) {
    case 0:
        maker = "Yageo";
        // For 0603, F and 4.7k: RC0603FR-074K7L.
        mpn = "RC" + imperial + tol + "R-07" + ohms.Rkm() + "L";
        break;
    case 1:
        maker = "Panasonic";
        // For 0603, F and 10k: ERJ-3EKF1002X; 0.1% parts take AEB instead of KF.
        mpn = "ERJ-" + std::string(p.panasonic) + (tol == 'B' ? "AEB" : "KF") + ohms.Code4() + "X";
        break;
    case 2:
        maker = "Vishay Dale";
        // Vishay and Stackpole use the four-character padded code: 10k in 0603 at F gives
        // CRCW060310K0FKED.
        mpn = "CRCW" + imperial + ohms.Rkm(4) + tol + "KED";
        break;
    case 3:
        maker = "KOA Speer";
        mpn = "RK73H" + std::string(p.koa) + "TTP" + ohms.Code4() + tol;
        break;
    case 4:
        maker = "Stackpole";
        mpn = "RMCF" + imperial + tol + "T" + ohms.Rkm(4);
        break;
    default:
        maker = "Bourns";
        mpn = "CR" + imperial + "-" + tol + "X-" + ohms.Code4() + "GLF";
        break;
    }
    // The part-type column holds the short value, such as 4.7k.
    g.fields[kPartTypeField] = ohms.Display();
    g.fields[PartField(1)] = maker;
    g.fields[PartField(2)] = mpn;
    g.fields[PartField(5)] = tolText;
    g.fields[PartField(6)] = p.power;
    // A temperature coefficient is written for 30% of parts, the tighter one for the 0.1%
    // thin-film parts.
    if (rng.Chance(0.3)) {
        g.fields[PartField(7)] = tol == 'B' ? "25ppm/K" : "100ppm/K";
    }
    // For example RES 4.7K OHM 1% 1/10W 0603 THICK FILM.
    g.fields[kDescriptionField] = "RES " + ohms.DescriptionValue() + " " + std::string(tolText) +
                                  " " + std::string(p.power) + " " + imperial +
                                  (tol == 'B' ? " THIN FILM" : " THICK FILM");
    // 0603 with metric 1608 gives Resistor_SMD:R_0603_1608Metric.
    g.fields[kFootprintField] =
        "Resistor_SMD:R_" + imperial + "_" + std::string(p.metric) + "Metric";
    // Must come after the part number is stored, since SetCommon reads it.
    SetCommon(rng, g, "Device:R", "passives.lib");
}

// --- ceramic capacitors -----------------------------------------------------------------

struct TVoltage {
    std::string_view text;
    std::string_view murata;
    char samsung;
    char kemet;
    char yageo;
};
// One row per rated voltage; the maker columns hold the code each part number scheme uses for it,
// and MakeCapacitor's TDK branch reuses the murata column.
constexpr std::array<TVoltage, 6> kVoltages = {{
    {"6.3V", "0J", 'Q', '9', '5'},
    {"10V", "1A", 'P', '8', '6'},
    {"16V", "1C", 'O', '4', '7'},
    {"25V", "1E", 'A', '3', '8'},
    {"50V", "1H", 'B', '5', '9'},
    {"100V", "2A", 'C', '1', '0'},
}};

struct TDielectric {
    std::string_view text;
    std::string_view murata;
    char samsung;
    char kemet;
};
// Index 1 (X5R) is the row MakeCapacitor forces for large values, so the order of rows matters.
constexpr std::array<TDielectric, 3> kDielectrics = {{
    {"C0G", "5C1", 'C', 'G'},
    {"X5R", "R61", 'A', 'P'},
    {"X7R", "R71", 'B', 'R'},
}};

struct TCapacitorPackage {
    std::string_view imperial;
    std::string_view metric;
    std::string_view murata;
    std::string_view samsung;
};
// Also supplies the sizes of ferrite beads and LEDs, which read only some columns.
constexpr std::array<TCapacitorPackage, 5> kCapacitorPackages = {{
    {"0201", "0603", "033", "03"},
    {"0402", "1005", "155", "05"},
    {"0603", "1608", "188", "10"},
    {"0805", "2012", "21B", "21"},
    {"1206", "3216", "31M", "31"},
}};

// Two-digit E12 mantissas, which with a one-digit exponent make the three-digit capacitor code.
constexpr std::array<int, 12> kE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};

// `mantissa` (two digits) times 10^power picofarads as "22pF", "4.7nF", "100nF", "10uF".
std::string CapacitanceText(int mantissa, int power, bool upper) {
    // digits counts the picofarad value's digits: 47 with power 2 is 4700pF, 4 digits, so the unit
    // is nF and the point falls after the first digit, giving 4.7nF.
    const int digits = 2 + power;
    const int e = digits > 6 ? 6 : digits > 3 ? 3 : 0;
    const std::string_view unit = e == 6 ? "uF" : e == 3 ? "nF" : "pF";
    std::string s = std::to_string(mantissa);
    const int point = digits - e;
    // A point at 2 or more pads with zeros: 10 with power 4 is 100000pF, point 3, giving 100nF; 22
    // with power 0 stays 22pF.
    if (point >= 2) {
        s.append(static_cast<std::size_t>(point - 2), '0');
    } else {
        // Otherwise a point goes after the first digit and one trailing zero is dropped: 82 with
        // power 5 gives 8.2uF.
        s.insert(static_cast<std::size_t>(point), 1, '.');
        if (s.back() == '0') {
            s.pop_back();
        }
    }
    s += unit;
    // Upper case turns the units into PF, NF and UF for the description column.
    return upper ? Upper(s) : s;
}

// Fills one ceramic capacitor group; the value, package, voltage and dielectric drawn first are
// shared by whichever maker's part number is built.
void MakeCapacitor(TRandom& rng, TPartGroup& g) {
    g.prefix = "C";
    // Values from 10pF to 8.2uF, with the common bulk values above.
    int mantissa = Pick(rng, kE12);
    // E12 times 10^0 to 10^5 picofarads covers 10pF to 8.2uF.
    int power = static_cast<int>(rng.Below(6));
    // 8% of parts become bulk 10, 22 or 47uF; the E12 and exponent draws above happen either way.
    if (rng.Chance(0.08)) {
        static constexpr std::array<int, 3> kBulk = {10, 22, 47};
        mantissa = Pick(rng, kBulk);
        power = 6;
    }
    const TCapacitorPackage& p = Pick(rng, kCapacitorPackages);
    const TVoltage& v = Pick(rng, kVoltages);
    // Up to 82nF any dielectric; 100nF to 820nF (power 4) X5R or X7R; 1uF and up (power 5 or 6)
    // always X5R.
    const TDielectric& dielectric = power <= 3   ? Pick(rng, kDielectrics)
                                    : power >= 5 ? kDielectrics[1]
                                                 : kDielectrics[1 + rng.Below(2)];
    // Mantissa digits then the exponent: 10 with power 4 gives 104, 47 with power 6 gives 476.
    const std::string code = std::to_string(mantissa) + std::to_string(power);
    const std::string imperial(p.imperial);
    std::string mpn;
    std::string maker;
    // Murata is preferred at 40%, the other four get 15% each.
    switch (PreferredOrOther(rng, 5)) {
    case 0:
        maker = "Murata";
        // For 0603, X7R, 50V and 104: GRM188R71H104KA88D.
        mpn = "GRM" + std::string(p.murata) + std::string(dielectric.murata) +
              std::string(v.murata) + code + "KA88D";
        break;
    case 1:
        maker = "Samsung Electro-Mechanics";
        mpn = "CL" + std::string(p.samsung) + dielectric.samsung + code + "K" + v.samsung + "5NNNC";
        break;
    case 2:
        maker = "TDK";
        mpn = "C" + std::string(p.metric) + std::string(dielectric.text) + std::string(v.murata) +
              code + "K050BC";
        break;
    case 3:
        maker = "KEMET";
        mpn = "C" + imperial + "C" + code + "K" + v.kemet + dielectric.kemet + "ACTU";
        break;
    default:
        maker = "Yageo";
        mpn = "CC" + imperial + "KR" + std::string(dielectric.text) + v.yageo + "BB" + code;
        break;
    }
    // Part type in mixed case (100nF), description in upper case (CAP CER 100NF 50V X7R 10% 0603
    // SMD).
    g.fields[kPartTypeField] = CapacitanceText(mantissa, power, false);
    g.fields[PartField(1)] = maker;
    g.fields[PartField(2)] = mpn;
    g.fields[PartField(5)] = v.text;
    g.fields[PartField(6)] = dielectric.text;
    g.fields[PartField(7)] = "10%";
    g.fields[kDescriptionField] = "CAP CER " + CapacitanceText(mantissa, power, true) + " " +
                                  std::string(v.text) + " " + std::string(dielectric.text) +
                                  " 10% " + imperial + " SMD";
    g.fields[kFootprintField] =
        "Capacitor_SMD:C_" + imperial + "_" + std::string(p.metric) + "Metric";
    SetCommon(rng, g, "Device:C", "passives.lib");
}

// --- inductors and ferrite beads --------------------------------------------------------

struct TInductorSeries {
    std::string_view maker;
    std::string_view head;
    // A tail of exactly M is replaced by the drawn tolerance letter in MakeInductor; other tails,
    // the empty one included, are appended as they stand.
    std::string_view tail;
    std::string_view footprint;
};
// Each row fixes maker, part number pattern and footprint together, so a series is drawn as a
// whole.
constexpr std::array<TInductorSeries, 10> kInductorSeries = {{
    {"Bourns", "SRR1260-", "M", "Inductor_SMD:L_Bourns_SRR1260"},
    {"Bourns", "SRR6028-", "Y", "Inductor_SMD:L_Bourns_SRR6028"},
    {"Bourns", "SRN4018-", "M", "Inductor_SMD:L_Bourns_SRN4018"},
    {"Coilcraft", "XAL4030-", "MEC", "Inductor_SMD:L_Coilcraft_XAL4030"},
    {"Coilcraft", "XAL5030-", "MEB", "Inductor_SMD:L_Coilcraft_XAL5030"},
    {"Coilcraft", "XFL4020-", "MEC", "Inductor_SMD:L_Coilcraft_XFL4020"},
    {"TDK", "VLS3012HBX-", "M", "Inductor_SMD:L_TDK_VLS3012HBX"},
    {"TDK", "SPM6530T-", "M", "Inductor_SMD:L_TDK_SPM6530"},
    {"Murata", "LQH3NPN", "MMEL", "Inductor_SMD:L_Murata_LQH3NPN"},
    {"Wurth Elektronik", "74438357", "", "Inductor_SMD:L_Wuerth_MAPI-4030"},
}};

void MakeInductor(TRandom& rng, TPartGroup& g) {
    // Tenths of a microhenry, so every value has a three-character code: 4R7, 100, 221.
    static constexpr std::array<int, 14> kTenths = {10,  15,  22,  33,  47,  68,   100,
                                                    150, 220, 330, 470, 680, 1000, 2200};
    g.prefix = "L";
    // 1.0uH to 220uH.
    const int tenths = Pick(rng, kTenths);
    const TInductorSeries& s = Pick(rng, kInductorSeries);
    std::string value;
    std::string code;
    // Below 10uH the value keeps one decimal and the code puts R at the point: 47 gives 4.7 and
    // 4R7, 10 gives 1.0 and 1R0.
    if (tenths < 100) {
        value = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        code = std::to_string(tenths / 10) + "R" + std::to_string(tenths % 10);
    } else {
        value = std::to_string(tenths / 10);
        // From 10uH up: two digits and a count of trailing zeros, so 100 (10uH) gives 100, 1000
        // (100uH) gives 101 and 2200 gives 221.
        code = value.substr(0, 2) + std::to_string(value.size() - 2);
    }
    // Rated current from 1.0A to 6.9A.
    const std::string current = std::to_string(1 + rng.Below(6)) + "." + Digits(rng, 1) + "A";
    // M (20%) for 80% of parts, N (30%) otherwise; the letter reaches the part number only through
    // a tail of M.
    const char tol = rng.Chance(0.8) ? 'M' : 'N';
    g.fields[kPartTypeField] = value + "uH";
    g.fields[PartField(1)] = s.maker;
    g.fields[PartField(2)] =
        std::string(s.head) + code + (s.tail == "M" ? std::string(1, tol) : std::string(s.tail));
    g.fields[PartField(5)] = current;
    g.fields[PartField(7)] = tol == 'M' ? "20%" : "30%";
    // The description adds a resistance from 10 to 309 milliohms that is drawn here and stored in
    // no other field.
    g.fields[kDescriptionField] = "FIXED IND " + value + "UH " + current + " " +
                                  std::to_string(10 + rng.Below(300)) + " MOHM SMD";
    g.fields[kFootprintField] = s.footprint;
    SetCommon(rng, g, "Device:L", "passives.lib");
}

// Fills one ferrite bead group, sized from the capacitor package table, with Murata or TDK at
// equal odds.
void MakeFerriteBead(TRandom& rng, TPartGroup& g) {
    static constexpr std::array<int, 8> kOhms = {30, 60, 120, 220, 330, 470, 600, 1000};
    g.prefix = "FB";
    const int ohms = Pick(rng, kOhms);
    const TCapacitorPackage& p = Pick(rng, kCapacitorPackages);
    // Three-character impedance code: from 100 ohms up, two digits and a zero count (120 gives
    // 121, 1000 gives 102); 30 and 60 give 300 and 600.
    const std::string z = ohms >= 100 ? std::to_string(ohms).substr(0, 2) +
                                            std::to_string(std::to_string(ohms).size() - 2)
                                      : std::to_string(ohms / 10) + "0" + "0";
    const std::string imperial(p.imperial);
    std::string mpn;
    if (rng.Chance(0.5)) {
        g.fields[PartField(1)] = "Murata";
        // The first two characters of the Murata capacitor size code: 188 gives BLM18.
        mpn = "BLM" + std::string(p.murata).substr(0, 2) + (rng.Chance(0.5) ? "PG" : "AG") + z +
              "SN1D";
    } else {
        g.fields[PartField(1)] = "TDK";
        mpn = "MPZ" + std::string(p.metric) + "S" + z + (rng.Chance(0.5) ? "ATD25" : "ATAH0");
    }
    // Impedance at 100 MHz, such as 600R@100MHz.
    g.fields[kPartTypeField] = std::to_string(ohms) + "R@100MHz";
    g.fields[PartField(2)] = mpn;
    g.fields[PartField(5)] = std::to_string(1 + rng.Below(4)) + "A";
    g.fields[kDescriptionField] =
        "FERRITE BEAD " + std::to_string(ohms) + " OHM " + imperial + " 1LN";
    g.fields[kFootprintField] =
        "Inductor_SMD:L_" + imperial + "_" + std::string(p.metric) + "Metric";
    SetCommon(rng, g, "Device:FerriteBead", "passives.lib");
}

// --- diodes and transistors -------------------------------------------------------------

void MakeLed(TRandom& rng, TPartGroup& g) {
    static constexpr std::array<std::string_view, 6> kColours = {"Red",   "Green",  "Blue",
                                                                 "Amber", "Yellow", "White"};
    g.prefix = "D";
    const std::string_view colour = Pick(rng, kColours);
    // Indices 1 to 4 skip the 0201 row, so LEDs come in 0402 to 1206.
    const TCapacitorPackage& p = kCapacitorPackages[1 + rng.Below(4)];
    const std::string imperial(p.imperial);
    // First letter of the colour, used as the colour code in the part numbers; Amber gives A.
    const std::string c(1, colour[0]);
    switch (rng.Below(4)) {
    case 0:
        g.fields[PartField(1)] = "Lite-On";
        // substr(1, 2) takes the second and third characters of the size: 0603 gives 60, 1206
        // gives 20.
        g.fields[PartField(2)] = "LTST-C" + imperial.substr(1, 2) + "1K" + c + "KT";
        break;
    case 1:
        g.fields[PartField(1)] = "Kingbright";
        g.fields[PartField(2)] = "APT" + std::string(p.metric) + "SUR" + c + "CK";
        break;
    case 2:
        g.fields[PartField(1)] = "OSRAM Opto Semiconductors";
        g.fields[PartField(2)] = "L" + c + " Q976-P1Q2-35"; // their numbers hold a blank
        break;
    default:
        g.fields[PartField(1)] = "Wurth Elektronik";
        g.fields[PartField(2)] = "1500" + imperial.substr(1, 2) + c + "S7" + Digits(rng, 4);
        break;
    }
    g.fields[kPartTypeField] = "LED " + std::string(colour);
    // Forward voltage from 2.0V to 3.9V.
    g.fields[PartField(5)] = std::to_string(2 + rng.Below(2)) + "." + Digits(rng, 1) + "V";
    // Current of 5, 10, 15 or 20 mA.
    g.fields[PartField(6)] = std::to_string(5 + 5 * rng.Below(4)) + "mA";
    g.fields[kDescriptionField] = "LED " + Upper(colour) + " CLEAR " + imperial + " SMD";
    g.fields[kFootprintField] = "LED_SMD:LED_" + imperial + "_" + std::string(p.metric) + "Metric";
    SetCommon(rng, g, "Device:LED", "discretes.lib");
}

// Fills one zener group: the series prefix and voltage make a base type that fills the part-type
// field and starts every maker's part number.
void MakeZener(TRandom& rng, TPartGroup& g) {
    static constexpr std::array<std::string_view, 24> kVolts = {
        "2V4", "2V7", "3V0", "3V3", "3V6", "3V9", "4V3", "4V7", "5V1", "5V6", "6V2", "6V8",
        "7V5", "8V2", "9V1", "10",  "12",  "13",  "15",  "18",  "20",  "24",  "33",  "47"};
    struct TSeries {
        std::string_view head;
        std::string_view package;
        std::string_view footprint;
    };
    static constexpr std::array<TSeries, 3> kSeries = {{
        {"BZX84C", "SOT-23", "Package_TO_SOT_SMD:SOT-23"},
        {"BZT52C", "SOD-123", "Diode_SMD:D_SOD-123"},
        {"MMSZ5V", "SOD-123", "Diode_SMD:D_SOD-123"},
    }};
    g.prefix = "D";
    const std::string_view volts = Pick(rng, kVolts);
    const TSeries& s = Pick(rng, kSeries);
    // BZX84C with 3V3 gives BZX84C3V3; voltages from 10 up carry no V, so 12 gives BZX84C12.
    const std::string base = std::string(s.head) + std::string(volts);
    switch (rng.Below(4)) {
    case 0:
        g.fields[PartField(1)] = "Nexperia";
        g.fields[PartField(2)] = base + ",215"; // reel suffix after a comma, as they write it
        break;
    case 1:
        g.fields[PartField(1)] = "ON Semiconductor";
        g.fields[PartField(2)] = base + "LT1G";
        break;
    case 2:
        g.fields[PartField(1)] = "Diodes Incorporated";
        g.fields[PartField(2)] = base + "-7-F";
        break;
    default:
        g.fields[PartField(1)] = "Vishay";
        g.fields[PartField(2)] = base + "-E3-08";
        break;
    }
    g.fields[kPartTypeField] = base;
    g.fields[PartField(5)] = std::string(volts);
    g.fields[kDescriptionField] =
        "DIODE ZENER " + std::string(volts) + " 300MW " + std::string(s.package);
    g.fields[kFootprintField] = s.footprint;
    SetCommon(rng, g, "Device:D_Zener", "discretes.lib");
}

// One catalogue entry for MakeDiscrete: the type is also the base of the part number, and the
// symbol goes to SetCommon.
struct TDiscrete {
    std::string_view type;
    std::string_view description;
    std::string_view footprint;
    std::string_view symbol;
};

// The first ten rows are diodes and the other twelve transistors; MakeDiscrete picks the
// designator prefix from the row index, so a new diode must go before index 10 and that bound must
// move with it.
constexpr std::array<TDiscrete, 22> kDiscretes = {{
    {"1N4148W", "DIODE GEN PURP 100V 150MA SOD123", "Diode_SMD:D_SOD-123", "Device:D"},
    {"BAT54S", "DIODE ARRAY SCHOTTKY 30V SOT23-3", "Package_TO_SOT_SMD:SOT-23", "Device:D_Dual"},
    {"BAT54C", "DIODE ARRAY SCHOTTKY 30V SOT23-3", "Package_TO_SOT_SMD:SOT-23", "Device:D_Dual"},
    {"SS14", "DIODE SCHOTTKY 40V 1A DO214AC", "Diode_SMD:D_SMA", "Device:D_Schottky"},
    {"SS34", "DIODE SCHOTTKY 40V 3A DO214AB", "Diode_SMD:D_SMC", "Device:D_Schottky"},
    {"B5819W", "DIODE SCHOTTKY 40V 1A SOD123", "Diode_SMD:D_SOD-123", "Device:D_Schottky"},
    {"MBR0540", "DIODE SCHOTTKY 40V 500MA SOD123", "Diode_SMD:D_SOD-123", "Device:D_Schottky"},
    {"US1M", "DIODE GEN PURP 1KV 1A DO214AC", "Diode_SMD:D_SMA", "Device:D"},
    {"SMBJ5.0A", "TVS DIODE 5VWM 9.2VC DO214AA", "Diode_SMD:D_SMB", "Device:D_TVS"},
    {"SMBJ24A", "TVS DIODE 24VWM 38.9VC DO214AA", "Diode_SMD:D_SMB", "Device:D_TVS"},
    {"BC847B", "TRANS NPN 45V 0.1A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_NPN_BEC"},
    {"BC857B", "TRANS PNP 45V 0.1A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PNP_BEC"},
    {"MMBT3904", "TRANS NPN 40V 0.2A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_NPN_BEC"},
    {"MMBT3906", "TRANS PNP 40V 0.2A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PNP_BEC"},
    {"2N7002", "MOSFET N-CH 60V 115MA SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_NMOS_GSD"},
    {"BSS138", "MOSFET N-CH 50V 220MA SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_NMOS_GSD"},
    {"BSS84", "MOSFET P-CH 50V 130MA SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PMOS_GSD"},
    {"AO3400A", "MOSFET N-CH 30V 5.7A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_NMOS_GSD"},
    {"AO3401A", "MOSFET P-CH 30V 4A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PMOS_GSD"},
    {"IRLML6402", "MOSFET P-CH 20V 3.7A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PMOS_GSD"},
    {"DMG2305UX", "MOSFET P-CH 20V 4.2A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PMOS_GSD"},
    {"PMV65XP", "MOSFET P-CH 20V 3.9A SOT23", "Package_TO_SOT_SMD:SOT-23", "Device:Q_PMOS_GSD"},
}};

void MakeDiscrete(TRandom& rng, TPartGroup& g) {
    struct TMaker {
        std::string_view name;
        std::string_view suffix;
    };
    static constexpr std::array<TMaker, 5> kMakers = {{
        {"Nexperia", ",215"},
        {"ON Semiconductor", "LT1G"},
        {"Diodes Incorporated", "-7-F"},
        {"Vishay", "-E3-08"},
        {"Taiwan Semiconductor", " RFG"},
    }};
    // Draws the index directly rather than through Pick, because the prefix depends on it.
    const std::size_t index = rng.Below(kDiscretes.size());
    const TDiscrete& d = kDiscretes[index];
    const TMaker& m = Pick(rng, kMakers);
    g.prefix = index < 10 ? "D" : "Q";
    g.fields[kPartTypeField] = d.type;
    g.fields[PartField(1)] = m.name;
    // Type plus the maker's reel suffix, such as BC847B,215; the Taiwan Semiconductor suffix
    // starts with a blank.
    g.fields[PartField(2)] = std::string(d.type) + std::string(m.suffix);
    if (rng.Chance(0.3)) {
        // 30% of parts carry the AEC-Q101 qualification mark.
        g.fields[PartField(8)] = "AEC-Q101";
    }
    g.fields[kDescriptionField] = d.description;
    g.fields[kFootprintField] = d.footprint;
    SetCommon(rng, g, d.symbol, "discretes.lib");
}

// --- integrated circuits ----------------------------------------------------------------

std::string_view SoFootprint(int pins, bool tssop) {
    // Pin counts other than 8, 14 and 16 all fall to the 20-pin footprints.
    switch (pins) {
    case 8:
        return tssop ? "Package_SO:TSSOP-8_4.4x3mm_P0.65mm" : "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm";
    case 14:
        return tssop ? "Package_SO:TSSOP-14_4.4x5mm_P0.65mm"
                     : "Package_SO:SOIC-14_3.9x8.7mm_P1.27mm";
    case 16:
        return tssop ? "Package_SO:TSSOP-16_4.4x5mm_P0.65mm"
                     : "Package_SO:SOIC-16_3.9x9.9mm_P1.27mm";
    default:
        return tssop ? "Package_SO:TSSOP-20_4.4x6.5mm_P0.65mm"
                     : "Package_SO:SOIC-20W_7.5x12.8mm_P1.27mm";
    }
}

// Fills one logic IC group; the package choice drives the maker suffix, description, footprint and
// height together.
void MakeLogic(TRandom& rng, TPartGroup& g) {
    struct TFunction {
        std::string_view number;
        std::string_view text;
        int pins;
    };
    // Each function's pin count picks the footprint and is printed in the description.
    static constexpr std::array<TFunction, 20> kFunctions = {{
        {"00", "Quad 2-input NAND gate", 14},
        {"04", "Hex inverter", 14},
        {"08", "Quad 2-input AND gate", 14},
        {"14", "Hex Schmitt-trigger inverter", 14},
        {"32", "Quad 2-input OR gate", 14},
        {"74", "Dual D-type flip-flop", 14},
        {"125", "Quad buffer, 3-state", 14},
        {"138", "3-to-8 line decoder, inverting", 16},
        {"164", "8-bit serial-in shift register", 16},
        {"165", "8-bit parallel-in shift register", 16},
        {"244", "Octal buffer/line driver, 3-state", 20},
        {"245", "Octal bus transceiver, 3-state", 20},
        {"373", "Octal D-type latch, 3-state", 20},
        {"374", "Octal D-type flip-flop, 3-state", 20},
        {"541", "Octal buffer/line driver", 20},
        {"573", "Octal D-type latch, 3-state", 20},
        {"595", "8-bit shift register, output latch", 16},
        {"4051", "8-channel analog multiplexer", 16},
        {"4052", "Dual 4-channel analog multiplexer", 16},
        {"4053", "Triple 2-channel analog multiplexer", 16},
    }};
    static constexpr std::array<std::string_view, 5> kFamilies = {"HC", "HCT", "LVC", "AHC", "ACT"};
    g.prefix = "U";
    const TFunction& f = Pick(rng, kFunctions);
    // 74, family and function number: 74HC595, 74LVC245.
    const std::string type = "74" + std::string(Pick(rng, kFamilies)) + std::string(f.number);
    // TSSOP for 40% of parts, SOIC otherwise.
    const bool tssop = rng.Chance(0.4);
    switch (rng.Below(4)) {
    case 0:
        g.fields[PartField(1)] = "Nexperia";
        // For example 74HC595PW,118 or 74HC595D,653.
        g.fields[PartField(2)] = type + (tssop ? "PW,118" : "D,653");
        break;
    case 1:
        g.fields[PartField(1)] = "Texas Instruments";
        g.fields[PartField(2)] = "SN" + type + (tssop ? "PWR" : "DR");
        break;
    case 2:
        g.fields[PartField(1)] = "ON Semiconductor";
        g.fields[PartField(2)] = "MC" + type + (tssop ? "DTR2G" : "DR2G");
        break;
    default:
        g.fields[PartField(1)] = "Toshiba";
        g.fields[PartField(2)] = "TC" + type + (tssop ? "FT" : "FN") + "(EL)";
        break;
    }
    g.fields[kPartTypeField] = type;
    g.fields[kDescriptionField] =
        std::string(f.text) + (tssop ? ", TSSOP-" : ", SOIC-") + std::to_string(f.pins);
    g.fields[kFootprintField] = SoFootprint(f.pins, tssop);
    // Seated height matching the package: 1.2mm for TSSOP, 1.75mm for SOIC.
    g.fields[PartField(9)] = tssop ? "1.2mm" : "1.75mm";
    SetCommon(rng, g, "74xx:" + type, "logic.lib");
}

// Fills one analog or interface IC group; the maker is drawn independently of the chip.
void MakeAnalog(TRandom& rng, TPartGroup& g) {
    struct TChip {
        std::string_view type;
        std::string_view text;
        int pins;
    };
    static constexpr std::array<TChip, 14> kChips = {{
        {"LM324", "Quad op amp, 1.2 MHz, rail to ground", 14},
        {"LM358", "Dual op amp, 0.7 MHz, rail to ground", 8},
        {"TL072", "Dual JFET-input op amp, 3 MHz", 8},
        {"TL074", "Quad JFET-input op amp, 3 MHz", 14},
        {"LMV358", "Dual op amp, 1 MHz, rail-to-rail out", 8},
        {"OPA2134", "Dual audio op amp, 8 MHz, low noise", 8},
        {"MCP6002", "Dual op amp, 1 MHz, rail-to-rail", 8},
        {"MCP6004", "Quad op amp, 1 MHz, rail-to-rail", 14},
        {"NE5532", "Dual low-noise op amp, 10 MHz", 8},
        {"LM393", "Dual differential comparator", 8},
        {"MAX3232", "RS-232 transceiver, 3 V to 5.5 V", 16},
        {"SN65HVD230", "CAN transceiver, 3.3 V, 1 Mbps", 8},
        {"TJA1051", "High-speed CAN transceiver", 8},
        {"ADS1115", "16-bit ADC, 4 channels, I2C", 10},
    }};
    static constexpr std::array<std::string_view, 6> kMakers = {
        "Texas Instruments", "STMicroelectronics", "ON Semiconductor",
        "Analog Devices",    "Microchip",          "NXP Semiconductors"};
    static constexpr std::array<std::string_view, 6> kSuffixes = {"DR",  "DT",  "DR2G",
                                                                  "IDR", "PWR", "AIDR"};
    g.prefix = "U";
    const TChip& c = Pick(rng, kChips);
    // Drawn as an index so the suffix at the same position in kSuffixes goes with that maker.
    const std::size_t maker = rng.Below(kMakers.size());
    const bool tssop = rng.Chance(0.3);
    g.fields[kPartTypeField] = c.type;
    g.fields[PartField(1)] = kMakers[maker];
    g.fields[PartField(2)] =
        std::string(c.type) + std::string(kSuffixes[maker]) + (rng.Chance(0.5) ? "" : "-Q1");
    g.fields[kDescriptionField] = c.text;
    g.fields[kFootprintField] = SoFootprint(c.pins, tssop);
    if (rng.Chance(0.5)) {
        // The operating range is written for half the parts.
        g.fields[PartField(10)] = "-40 to 125 C";
    }
    SetCommon(rng, g, "Amplifier_Operational:" + std::string(c.type), "analog.lib");
}

// Fills one linear regulator group; ADJ parts get no output voltage field.
void MakeRegulator(TRandom& rng, TPartGroup& g) {
    struct TRegulator {
        std::string_view type;
        std::string_view maker;
        std::string_view package;
        std::string_view footprint;
    };
    static constexpr std::array<TRegulator, 7> kRegulators = {{
        {"AMS1117", "Advanced Monolithic Systems", "SOT-223",
         "Package_TO_SOT_SMD:SOT-223-3_TabPin2"},
        {"LM1117", "Texas Instruments", "SOT-223", "Package_TO_SOT_SMD:SOT-223-3_TabPin2"},
        {"AP2112K", "Diodes Incorporated", "SOT-23-5", "Package_TO_SOT_SMD:SOT-23-5"},
        {"MCP1700", "Microchip", "SOT-23", "Package_TO_SOT_SMD:SOT-23"},
        {"XC6206P", "Torex", "SOT-23", "Package_TO_SOT_SMD:SOT-23"},
        {"LP5907MFX", "Texas Instruments", "SOT-23-5", "Package_TO_SOT_SMD:SOT-23-5"},
        {"LD1117S", "STMicroelectronics", "SOT-223", "Package_TO_SOT_SMD:SOT-223-3_TabPin2"},
    }};
    static constexpr std::array<std::string_view, 6> kVolts = {"1.2", "1.8", "2.5",
                                                               "3.3", "5.0", "ADJ"};
    g.prefix = "U";
    const TRegulator& r = Pick(rng, kRegulators);
    const std::string_view v = Pick(rng, kVolts);
    // Half the part numbers end in /TR.
    const bool reel = rng.Chance(0.5);
    g.fields[kPartTypeField] = std::string(r.type) + "-" + std::string(v);
    g.fields[PartField(1)] = r.maker;
    g.fields[PartField(2)] = std::string(r.type) + "-" + std::string(v) + (reel ? "/TR" : "");
    // Empty for ADJ, otherwise the voltage with V, such as 3.3V.
    g.fields[PartField(5)] = v == "ADJ" ? "" : std::string(v) + "V";
    // IC REG LINEAR 3.3V 1A SOT-223, or IC REG LINEAR ADJ 1A SOT-223 with no V.
    g.fields[kDescriptionField] = "IC REG LINEAR " + std::string(v) + (v == "ADJ" ? "" : "V") +
                                  " 1A " + std::string(r.package);
    g.fields[kFootprintField] = r.footprint;
    SetCommon(rng, g, "Regulator_Linear:" + std::string(r.type), "power.lib");
}

// Fills one microcontroller or USB bridge group from a fixed table; each row fixes maker,
// description and footprint.
void MakeMicrocontroller(TRandom& rng, TPartGroup& g) {
    struct TMcu {
        std::string_view type;
        std::string_view maker;
        std::string_view text;
        std::string_view footprint;
    };
    static constexpr std::array<TMcu, 10> kMcus = {{
        {"STM32F030F4P6", "STMicroelectronics", "MCU 32-bit ARM Cortex-M0, 16KB flash",
         "Package_SO:TSSOP-20_4.4x6.5mm_P0.65mm"},
        {"STM32F103C8T6", "STMicroelectronics", "MCU 32-bit ARM Cortex-M3, 64KB flash",
         "Package_QFP:LQFP-48_7x7mm_P0.5mm"},
        {"STM32F103RBT6", "STMicroelectronics", "MCU 32-bit ARM Cortex-M3, 128KB flash",
         "Package_QFP:LQFP-64_10x10mm_P0.5mm"},
        {"STM32F411CEU6", "STMicroelectronics", "MCU 32-bit ARM Cortex-M4, 512KB flash",
         "Package_DFN_QFN:QFN-48-1EP_7x7mm_P0.5mm_EP5.6x5.6mm"},
        {"STM32G431CBU6", "STMicroelectronics", "MCU 32-bit ARM Cortex-M4, 128KB flash",
         "Package_DFN_QFN:QFN-48-1EP_7x7mm_P0.5mm_EP5.6x5.6mm"},
        {"ATMEGA328P-AU", "Microchip", "MCU 8-bit AVR, 32KB flash, 20 MHz",
         "Package_QFP:TQFP-32_7x7mm_P0.8mm"},
        {"ATMEGA32U4-AU", "Microchip", "MCU 8-bit AVR, 32KB flash, USB",
         "Package_QFP:TQFP-44_10x10mm_P0.8mm"},
        {"RP2040", "Raspberry Pi", "MCU dual ARM Cortex-M0+, 264KB SRAM",
         "Package_DFN_QFN:QFN-56-1EP_7x7mm_P0.4mm_EP3.2x3.2mm"},
        {"CH340G", "WCH", "USB to serial UART bridge, SOP-16",
         "Package_SO:SOIC-16_3.9x9.9mm_P1.27mm"},
        {"FT232RL", "FTDI", "USB to serial UART bridge, SSOP-28",
         "Package_SO:SSOP-28_5.3x10.2mm_P0.65mm"},
    }};
    // The empty packing leaves the part number equal to the type.
    static constexpr std::array<std::string_view, 4> kPackings = {"", "TR", "-TR", "/T"};
    g.prefix = "U";
    const TMcu& m = Pick(rng, kMcus);
    g.fields[kPartTypeField] = m.type;
    g.fields[PartField(1)] = m.maker;
    g.fields[PartField(2)] = std::string(m.type) + std::string(Pick(rng, kPackings));
    g.fields[kDescriptionField] = m.text;
    g.fields[kFootprintField] = m.footprint;
    // A firmware version from 1.0 to 3.9.
    g.fields[PartField(11)] =
        "Firmware " + std::to_string(1 + rng.Below(3)) + "." + std::to_string(rng.Below(10));
    SetCommon(rng, g, "MCU:" + std::string(m.type), "mcu.lib");
}

// --- connectors, crystals, switches, test points, fuses ----------------------------------

void MakeConnector(TRandom& rng, TPartGroup& g) {
    struct TPitch {
        // The mm text is compared with the literals 2.54 and 2.00 to choose maker codes, so it
        // must match them exactly.
        std::string_view mm;
        std::string_view inch; // as the datasheets write it, with the inch sign
    };
    static constexpr std::array<TPitch, 3> kPitches = {{
        {"2.54", "0.1\""},
        {"2.00", "0.079\""},
        {"1.27", "0.05\""},
    }};
    g.prefix = "J";
    // One row in 70% of parts, two rows otherwise.
    const int rows = rng.Chance(0.7) ? 1 : 2;
    // 2 to 40 pins per row.
    const int pins = 2 + static_cast<int>(rng.Below(39));
    const TPitch& pitch = Pick(rng, kPitches);
    const bool vertical = rng.Chance(0.7);
    // Two-digit pin count: 5 gives 05, 12 stays 12.
    const std::string n = (pins < 10 ? "0" : "") + std::to_string(pins);
    // Rows by pins, such as 1x05, used in the description and footprint.
    const std::string shape = std::to_string(rows) + "x" + n;
    std::string mpn;
    switch (rng.Below(4)) {
    case 0:
        g.fields[PartField(1)] = "Samtec";
        // One row of 5, vertical at 2.54mm, gives TSW-105-07-G-S; the other pitches add -2.00 or
        // -1.27.
        mpn = std::string("TSW-1") + n + "-07-G-" + (rows == 1 ? "S" : "D") +
              (vertical ? "" : "-RA") + (pitch.mm == "2.54" ? "" : "-" + std::string(pitch.mm));
        break;
    case 1:
        g.fields[PartField(1)] = "Wurth Elektronik";
        // Pitch code, two-digit count, rows and an orientation code: 1x05 vertical at 2.54mm gives
        // 6130511121.
        mpn = "6" +
              std::string(pitch.mm == "2.54"   ? "13"
                          : pitch.mm == "2.00" ? "20"
                                               : "25") +
              n + std::to_string(rows) + (vertical ? "1121" : "2121");
        break;
    case 2:
        g.fields[PartField(1)] = "Amphenol ICC";
        mpn = std::string(vertical ? "68000-" : "68016-") + std::to_string(rows) + n +
              (pitch.mm == "2.54"   ? "HLF"
               : pitch.mm == "2.00" ? "ALF"
                                    : "BLF");
        break;
    default:
        g.fields[PartField(1)] = "TE Connectivity";
        // The pitch without its point, so 2.54 gives 254 and 1x05 vertical gives 1-146205-254.
        mpn = std::to_string(rows) + "-" + std::string(vertical ? "1462" : "1470") + n + "-" +
              std::string(pitch.mm).substr(0, 1) + std::string(pitch.mm).substr(2);
        break;
    }
    const std::string orientation = vertical ? "Vertical" : "Horizontal";
    // Part type such as Conn_01x05, matching the symbol name passed to SetCommon.
    g.fields[kPartTypeField] = "Conn_0" + std::to_string(rows) + "x" + n;
    g.fields[PartField(2)] = mpn;
    // Total positions over both rows: 2 rows of 20 give 40 pos.
    g.fields[PartField(5)] = std::to_string(rows * pins) + " pos";
    g.fields[kDescriptionField] = "Pin header " + shape + ", " + std::string(pitch.inch) +
                                  " pitch, " + (vertical ? "vertical" : "right angle");
    // For example Connector_PinHeader_2.54mm:PinHeader_1x05_P2.54mm_Vertical.
    g.fields[kFootprintField] = "Connector_PinHeader_" + std::string(pitch.mm) + "mm:PinHeader_" +
                                shape + "_P" + std::string(pitch.mm) + "mm_" + orientation;
    SetCommon(rng, g, "Connector_Generic:Conn_0" + std::to_string(rows) + "x" + n,
              "connectors.lib");
}

// Fills one crystal group; every crystal shares one 3.2 by 2.5 mm footprint.
void MakeCrystal(TRandom& rng, TPartGroup& g) {
    static constexpr std::array<std::string_view, 12> kMhz = {
        "8.000",  "12.000", "16.000", "20.000", "24.000", "25.000",
        "26.000", "27.000", "32.000", "40.000", "48.000", "0.032768"};
    static constexpr std::array<int, 4> kLoad = {8, 12, 18, 20};
    g.prefix = "Y";
    const std::string mhz(Pick(rng, kMhz));
    const int load = Pick(rng, kLoad);
    // The 32.768 kHz entry is recognised by its exact string.
    const bool watch = mhz == "0.032768";
    // Other frequencies drop their fraction: 16.000 gives 16MHz.
    const std::string value = watch ? "32.768kHz" : mhz.substr(0, mhz.find('.')) + "MHz";
    switch (rng.Below(3)) {
    case 0:
        g.fields[PartField(1)] = "Abracon";
        // Load capacitance divided by 4: 8, 12, 18 and 20 pF give B2, B3, B4 and B5.
        g.fields[PartField(2)] = "ABM8-" + mhz + "MHZ-B" + std::to_string(load / 4) + "-T";
        break;
    case 1:
        // The frequency part of the ECS number is three random digits, not taken from the drawn
        // frequency.
        g.fields[PartField(1)] = "ECS";
        g.fields[PartField(2)] =
            "ECS-" + Digits(rng, 3) + "-" + std::to_string(load) + "-33-JGN-TR";
        break;
    default:
        g.fields[PartField(1)] = "Epson";
        // Load divided by 6 rounds down, so 18 and 20 pF both give C3; the part number holds a
        // blank.
        g.fields[PartField(2)] = "FA-238 " + mhz + "MB-C" + std::to_string(load / 6);
        break;
    }
    g.fields[kPartTypeField] = value;
    g.fields[PartField(5)] = std::to_string(load) + "pF";
    g.fields[PartField(6)] = "10ppm";
    g.fields[kDescriptionField] =
        "CRYSTAL " + Upper(value) + " " + std::to_string(load) + "PF SMD 3.2x2.5mm";
    g.fields[kFootprintField] = "Crystal:Crystal_SMD_3225-4Pin_3.2x2.5mm";
    SetCommon(rng, g, "Device:Crystal_GND24", "passives.lib");
}

// Fills the groups PickKind leaves over: a tactile switch, a test point or a resettable fuse, each
// a third of the time.
void MakeMiscellaneous(TRandom& rng, TPartGroup& g) {
    switch (rng.Below(3)) {
    case 0: {
        static constexpr std::array<std::string_view, 4> kSwitches = {
            "B3U-1000P", "B3U-3000P", "PTS645SM43SMTR92", "KMR221GLFS"};
        g.prefix = "SW";
        const std::string_view mpn = Pick(rng, kSwitches);
        g.fields[kPartTypeField] = "SW_Push";
        // Omron for the numbers starting with B, C&K for the rest.
        g.fields[PartField(1)] = mpn.front() == 'B' ? "Omron" : "C&K";
        g.fields[PartField(2)] = mpn;
        g.fields[kDescriptionField] = "SWITCH TACTILE SPST-NO 0.05A 12V";
        // The footprint name embeds the part number, as in SW_SPST_B3U-1000P.
        g.fields[kFootprintField] = "Button_Switch_SMD:SW_SPST_" + std::string(mpn);
        SetCommon(rng, g, "Switch:SW_Push", "electromech.lib");
        break;
    }
    case 1: {
        g.prefix = "TP";
        // Half surface-mount, half through-hole.
        const bool smd = rng.Chance(0.5);
        const std::string size = std::to_string(1 + rng.Below(2)) + "." + Digits(rng, 1) + "mm";
        g.fields[kPartTypeField] = "TestPoint";
        g.fields[PartField(1)] = "Keystone Electronics";
        // Surface-mount points always take 5015; through-hole ones 5010 to 5013.
        g.fields[PartField(2)] = smd ? "5015" : "50" + std::to_string(10 + rng.Below(4));
        g.fields[kDescriptionField] = "TEST POINT " + std::string(smd ? "SMD " : "PC ") + size;
        g.fields[kFootprintField] = "TestPoint:TestPoint_Pad_D" + size;
        SetCommon(rng, g, "Connector:TestPoint", "electromech.lib");
        break;
    }
    default: {
        static constexpr std::array<std::string_view, 6> kAmps = {"0.5", "1", "1.5", "2", "3", "5"};
        g.prefix = "F";
        const std::string_view amps = Pick(rng, kAmps);
        g.fields[kPartTypeField] = "Polyfuse " + std::string(amps) + "A";
        g.fields[PartField(1)] = "Littelfuse";
        // 1206L, the first character of the current, two random digits, then a voltage of 6, 8, 10
        // or 12: 1.5A starts 1206L1.
        g.fields[PartField(2)] = "1206L" + std::string(amps).substr(0, 1) + Digits(rng, 2) + "/" +
                                 std::to_string(6 + 2 * rng.Below(4)) + "WR";
        g.fields[kDescriptionField] = "PTC RESET FUSE " + std::string(amps) + "A 1206";
        g.fields[kFootprintField] = "Fuse:Fuse_1206_3216Metric";
        SetCommon(rng, g, "Device:Polyfuse", "passives.lib");
        break;
    }
    }
}

// --- the mix of a board -------------------------------------------------------------------

using TMaker = void (*)(TRandom&, TPartGroup&);

struct TKind {
    double share; // of the distinct parts
    double usage; // how many placements a part of this kind gets, relatively
    TMaker make;
};

// Shares add to 0.99, and PickKind sends the last 0.01 to MakeMiscellaneous. Usage weights shape
// placement counts separately, so capacitors lead in placements even though resistors lead in
// distinct parts.
constexpr std::array<TKind, 13> kKinds = {{
    {0.35, 1.3, MakeResistor},
    {0.30, 1.7, MakeCapacitor},
    {0.03, 0.8, MakeInductor},
    {0.02, 1.0, MakeFerriteBead},
    {0.03, 0.8, MakeLed},
    {0.03, 0.7, MakeZener},
    {0.05, 0.9, MakeDiscrete},
    {0.04, 0.6, MakeLogic},
    {0.03, 0.6, MakeAnalog},
    {0.02, 0.6, MakeRegulator},
    {0.01, 0.3, MakeMicrocontroller},
    {0.06, 0.4, MakeConnector},
    {0.02, 0.5, MakeCrystal},
}};

// Walks the cumulative shares: u = 0.67 passes resistors (0.32 left) and capacitors (0.02 left)
// and lands on inductors, index 2.
std::size_t PickKind(TRandom& rng) {
    double u = rng.Unit();
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (u < kKinds[k].share) {
            return k;
        }
        u -= kKinds[k].share;
    }
    // Index kKinds.size() means MakeMiscellaneous to every caller, which also gives it a usage
    // weight of 0.5 in MakePartGroups.
    return kKinds.size(); // the remaining share: switches, test points, fuses
}

// Joins every field from index 1 on; field 0 and the prefix stay out, so groups differing only
// there count as the same part.
std::string KeyOf(const TPartGroup& g) {
    std::string key;
    for (std::size_t i = 1; i < kBomFieldCount; ++i) {
        key += g.fields[i];
        // The separator byte keeps field boundaries apart, so fields ab and c do not collide with
        // a and bc.
        key += '\x1f';
    }
    return key;
}

// Quotes empty fields and any field holding a byte up to 32 (blanks, tabs, line breaks and other
// control bytes), a comma or a double quote.
bool NeedsQuotes(std::string_view field) {
    if (field.empty()) {
        return true;
    }
    for (const char c : field) {
        // The unsigned cast keeps bytes above 127 from reading as negative and passing the <= 32
        // test, so they need no quotes.
        if (static_cast<unsigned char>(c) <= 32 || c == ',' || c == '"') {
            return true;
        }
    }
    return false;
}

// The quoted form comes from engine::AppendQuoted; plain fields are copied as they are.
void AppendField(std::string& out, std::string_view field) {
    if (NeedsQuotes(field)) {
        engine::AppendQuoted(out, field);
    } else {
        out += field;
    }
}

void ValidateShape(const TBomShape& shape) {
    // Zero groups would leave nothing to place, and more groups than lines would make the lines -
    // groups in AssignCounts wrap as an unsigned value, so both are refused before any drawing.
    if (shape.groups == 0 || shape.groups > shape.lines) {
        throw std::invalid_argument("a bill of materials of " + std::to_string(shape.lines) +
                                    " lines cannot hold " + std::to_string(shape.groups) +
                                    " groups: groups must be from 1 to the number of lines");
    }
}

// Spreads the lines over the groups: every group gets one, the rest goes by a heavy-tailed
// weight, so a few parts take hundreds of placements and most take a handful.
void AssignCounts(TRandom& rng, std::vector<TPartGroup>& groups, const std::vector<double>& usage,
                  std::size_t lines) {
    // Each weight is the kind's usage divided by the square root of a uniform draw; for usage 1 a
    // weight exceeds x with probability 1/x squared, so a weight above 10 turns up in about one
    // group in a hundred.
    std::vector<double> weights(groups.size());
    double total = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Unit can return 0 but not 1, so 1 - Unit lies in (0, 1] and the square root below is
        // never zero.
        const double u = 1.0 - rng.Unit(); // (0, 1]
        weights[i] = usage[i] / std::sqrt(u);
        total += weights[i];
    }
    // Lines beyond the one each group already owns; ValidateShape keeps this from going below
    // zero.
    const std::size_t extra = lines - groups.size();
    std::size_t given = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Rounded down: with extra 7 and weights 1, 2 and 4, the shares are 1, 2 and 4 and the
        // counts 2, 3 and 5, ten lines in all.
        const auto share =
            static_cast<std::size_t>(static_cast<double>(extra) * weights[i] / total);
        groups[i].count = 1 + share;
        given += share;
    }
    // Lines lost to rounding go one at a time to random groups: with three equal weights and extra
    // 7, each share is 2 and one group gets the seventh.
    for (; given < extra; ++given) {
        ++groups[rng.Below(groups.size())].count;
    }
}

} // namespace

// Draws shape.groups parts whose fields from index 1 on differ, then sets their counts; the same
// shape, seed included, yields the same groups.
std::vector<TPartGroup> MakePartGroups(const TBomShape& shape) {
    ValidateShape(shape);
    TRandom rng(shape.seed);
    std::vector<TPartGroup> groups;
    std::vector<double> usage;
    groups.reserve(shape.groups);
    usage.reserve(shape.groups);
    std::unordered_set<std::string> keys;
    // Room for twice the number of keys, so the set need not rehash while the groups are added.
    keys.reserve(shape.groups * 2);
    // Shared by all groups, so each fallback suffix number is handed out once.
    std::size_t fallbackSerial = 0;
    while (groups.size() < shape.groups) {
        TPartGroup g;
        // This kind also sets the recorded usage weight, unless the retry loop switches it.
        std::size_t kind = PickKind(rng);
        bool unique = false;
        // The small catalogues (ICs, crystals) run out first in a large board: after a few
        // repeats the part becomes a resistor or capacitor, whose value space is wide.
        for (int attempt = 0; attempt < 64 && !unique; ++attempt) {
            // After eight repeats the kind becomes index 0 or 1, resistor or capacitor.
            if (attempt == 8) {
                kind = rng.Below(2);
            }
            // Reset before each attempt so fields set by an earlier try, perhaps of another kind,
            // do not carry over.
            g = TPartGroup{};
            if (kind < kKinds.size()) {
                kKinds[kind].make(rng, g);
            } else {
                MakeMiscellaneous(rng, g);
            }
            // Uniqueness is judged on the full field set, so the same part number with another
            // supplier counts as a different part.
            unique = !keys.contains(KeyOf(g));
        }
        // The suffix goes onto the part number after SetCommon built the supplier order codes from
        // it, so those codes keep the unsuffixed number.
        while (!unique) {
            // A custom-marked variant, as a board of this size would order it.
            g.fields[PartField(2)] += "-X" + std::to_string(++fallbackSerial);
            unique = !keys.contains(KeyOf(g));
        }
        keys.insert(KeyOf(g));
        // Usage follows the kind that finally produced the part; miscellaneous parts weigh 0.5.
        usage.push_back(kind < kKinds.size() ? kKinds[kind].usage : 0.5);
        groups.push_back(std::move(g));
    }
    // Runs after every part is made, so all count draws follow all part draws in the stream.
    AssignCounts(rng, groups, usage, shape.lines);
    return groups;
}

// Writes the designator into the first column in place of field 0, then fields 1 onward, each
// after a comma; no line ending is added, so the caller appends CRLF.
void AppendBomLine(std::string& out, std::string_view designator, const TPartGroup& group) {
    AppendField(out, designator);
    for (std::size_t i = 1; i < kBomFieldCount; ++i) {
        out += ',';
        AppendField(out, group.fields[i]);
    }
}

// Writes the header and one line per placement, shape.lines in all, to path, replacing any
// existing file, and returns the counts with the bytes written; throws if the file cannot be
// created or written.
TBomSummary WriteBomFile(const TBomShape& shape, const std::string& path) {
    const std::vector<TPartGroup> groups = MakePartGroups(shape);
    // A different stream from the one that made the parts, so the layout of the sheet can
    // change without changing the parts.
    TRandom rng(shape.seed ^ 0x5bd1e9955bd1e995ULL);

    // Components of one part are placed in short runs (a bank of pull-ups, a row of
    // decoupling capacitors), and the runs of all parts are shuffled over the sheet.
    struct TRun {
        // Index into groups; the cast needs fewer than 2^32 groups.
        std::uint32_t group;
        // 1, 2, 4 or 8 placements, never more than the group had left.
        std::uint32_t size;
    };
    std::vector<TRun> runs;
    // An estimate; an uncapped run averages about 2.1 lines, and the vector grows if it needs
    // more.
    runs.reserve(shape.lines / 2 + 1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::size_t left = groups[g].count;
        while (left > 0) {
            const double u = rng.Unit();
            // Sizes 1, 2, 4 and 8 with odds 55%, 25%, 13% and 7%, capped by what is left: a count
            // of 5 with a first draw of 0.9 gives a run of 4, then a run of 1.
            const std::size_t size = std::min<std::size_t>(left, u < 0.55   ? 1
                                                                 : u < 0.8  ? 2
                                                                 : u < 0.93 ? 4
                                                                            : 8);
            runs.push_back({static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(size)});
            left -= size;
        }
    }
    // Fisher-Yates shuffle using TRandom's own bounded draw, so the order of runs does not depend
    // on the standard library.
    for (std::size_t i = runs.size(); i > 1; --i) {
        std::swap(runs[i - 1], runs[rng.Below(i)]);
    }

    std::unordered_map<std::string, std::size_t> prefixSlots;
    std::vector<std::size_t> groupSlot(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Gives each prefix a slot in order of first appearance among the groups: the first prefix
        // gets 0, the next new one 1. size() is read before the new entry is inserted.
        groupSlot[g] = prefixSlots.try_emplace(groups[g].prefix, prefixSlots.size()).first->second;
    }
    // One counter per prefix, starting at 1, so groups sharing a prefix such as D share one
    // numbering across the shuffled sheet and no designator repeats.
    std::vector<std::size_t> nextNumber(prefixSlots.size(), 1);

    // fclose runs when file goes out of scope, including when a throw leaves the function; binary
    // mode writes the CRLF endings byte for byte.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                               &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot create " + path + ": " + ErrorText::Of(errno));
    }
    // The byte count starts at zero and grows with each flush.
    TBomSummary summary{shape.lines, shape.groups, 0};
    std::string buffer;
    constexpr std::size_t kFlushSize = 1 << 20;
    // The size is checked only after a whole run, which adds at most eight lines, so the extra
    // room leaves space past the threshold before the flush.
    buffer.reserve(kFlushSize + 4096);
    // Writes the whole buffer, adds its size to the summary and empties it; a short write throws
    // with a message built from errno.
    const auto flush = [&] {
        if (std::fwrite(buffer.data(), 1, buffer.size(), file.get()) != buffer.size()) {
            throw std::runtime_error("cannot write " + path + ": " + ErrorText::Of(errno));
        }
        summary.bytes += buffer.size();
        buffer.clear();
    };
    // The header line from engine::BomHeaderLine starts the file, ended by CRLF like every line.
    buffer = engine::BomHeaderLine();
    buffer += "\r\n";
    std::string designator;
    // 24 bytes hold any 64-bit unsigned number in decimal, which needs at most 20.
    char digits[24];
    for (const TRun& run : runs) {
        const TPartGroup& g = groups[run.group];
        std::size_t& number = nextNumber[groupSlot[run.group]];
        for (std::uint32_t i = 0; i < run.size; ++i) {
            // The counter of this group's prefix advances per line, so a run of four capacitors
            // starting at 12 gets C12 to C15.
            const auto end = std::to_chars(digits, digits + sizeof digits, number++).ptr;
            designator.assign(g.prefix).append(digits, end);
            AppendBomLine(buffer, designator, g);
            buffer += "\r\n";
        }
        if (buffer.size() >= kFlushSize) {
            flush();
        }
    }
    // Writes whatever is left, which includes the header when nothing was flushed before.
    flush();
    // fwrite may leave data in the stream's own buffer; fflush pushes it out so a late write error
    // also throws.
    if (std::fflush(file.get()) != 0) {
        throw std::runtime_error("cannot write " + path + ": " + ErrorText::Of(errno));
    }
    return summary;
}

} // namespace bench
