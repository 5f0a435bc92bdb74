/*
 * Turns a GameData into plain text with one `path = value` line per field, always in the same
 * order, so that equal data gives equal text. CanonicalDump walks the top-level fields and hands
 * each to a DumpWriter, which appends its lines to one growing string and goes down into lists and
 * nested records. Floats pass through RoundTripText, which picks the shorter of two precisions
 * that still reads back as the same value. Sizes, versions and capacities of the collections are
 * written too, so two saves with the same elements can still differ.
 */
#include "tests/peer/PeerDump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

namespace Veltrane::Marlowick::peer {

namespace {

// The static members only return the text of a value; the others append lines to `out`. Each level
// lengthens the path it was given, which leads to names such as
// SavedFurnitures[0].SavedShelves[1].Quantity.
class DumpWriter {
public:
    std::string out;

    void Line(const std::string& path, std::string_view value) {
        out.append(path).append(" = ").append(value).append("\n");
    }

    static std::string Text(const Text& s) {
        if (!s) return "null";
        std::string quoted = "\"";
        for (const char c : *s) {
            // The cast in the second test matters for UTF-8: where char is signed, bytes from 0x80
            // up are negative and would be taken for control characters. With it they are copied
            // unchanged.
            if (c == '"' || c == '\\')
                quoted.append(1, '\\').append(1, c);
            else if (static_cast<unsigned char>(c) < 0x20)
                quoted += fmt::format("\\u{:04X}", static_cast<unsigned>(c));
            else
                quoted += c;
        }
        return quoted + "\"";
    }

    static std::string Money(const engine::Decimal& v) {
        // Equal amounts can differ in scale, such as 1.5 and 1.50, and the dump has to tell them
        // apart.
        return fmt::format("{} scale {}", v.ToString(), v.Scale());
    }

    static std::string Bool(bool v) { return v ? "true" : "false"; }

    static std::string Where(const Location& l) {
        return fmt::format("X {} Y {} Z {}", RoundTripText(l.X), RoundTripText(l.Y),
                           RoundTripText(l.Z));
    }

    static std::string Where(const Orientation& o) {
        return fmt::format("X {} Y {} Z {} W {}", RoundTripText(o.X), RoundTripText(o.Y),
                           RoundTripText(o.Z), RoundTripText(o.W));
    }

    // Writes a header line, then calls the given member function for each element in list order. A
    // null list is a single null line, while an empty one still has its header with _size 0.
    template <class T, class Element>
    void List(const std::string& path, const std::optional<engine::ManagedList<T>>& list,
              Element element) {
        if (!list) return Line(path, "null");
        Line(path, fmt::format("List _size {} _version {} capacity {}", list->Count(),
                               list->Version(), list->Capacity()));
        for (std::size_t i = 0; i < list->Count(); ++i)
            (this->*element)(fmt::format("{}[{}]", path, i), (*list)[i]);
    }

    void Furniture(const std::string& at, const FurnitureData& f) {
        Line(at, "FurnitureData");
        Line(at + ".FurnitureID", std::to_string(f.FurnitureID));
        Line(at + ".Name", Text(f.Name));
        Line(at + ".Location", Where(f.Location));
        Line(at + ".Orientation", Where(f.Orientation));
        Line(at + ".WasMoving", Bool(f.WasMoving));
        List(at + ".SavedShelves", f.SavedShelves, &DumpWriter::Shelf);
    }

    void Shelf(const std::string& at, const ShelfData& s) {
        Line(at, "ShelfData");
        Line(at + ".ProductID", std::to_string(s.ProductID));
        Line(at + ".Quantity", std::to_string(s.Quantity));
    }

    void Box(const std::string& at, const BoxData& b) {
        Line(at, "BoxData");
        Line(at + ".Name", Text(b.Name));
        Line(at + ".Location", Where(b.Location));
        Line(at + ".Orientation", Where(b.Orientation));
        Line(at + ".ProductID", std::to_string(b.ProductID));
        Line(at + ".Quantity", std::to_string(b.Quantity));
        Line(at + ".IsOpen", Bool(b.IsOpen));
    }

    void Price(const std::string& at, const CustomPrice& p) {
        Line(at, "CustomPrice");
        Line(at + ".ProductId", std::to_string(p.ProductId));
        Line(at + ".PriceInCents", std::to_string(p.PriceInCents));
    }

    // Our set has only the runtime's default comparer.
    void Set(const std::string& path, const std::optional<engine::ManagedHashSet>& set) {
        if (!set) return Line(path, "null");
        Line(path, fmt::format("HashSet Count {} Version {} Capacity {} Comparer default",
                               set->Count(), set->Version(), set->Capacity()));
        // A set without storage gets no Elements line. One that has capacity but no ids gets the
        // line with nothing after the equals sign.
        if (set->Capacity() == 0) return;
        std::string ids;
        // The ids are not sorted, so the order in which the set yields them is part of the dump.
        for (const std::int32_t id : set->Elements()) ids += fmt::format(" {}", id);
        out.append(path).append(".Elements =").append(ids).append("\n");
    }

    void Summary(const std::string& path, const std::optional<SummaryData>& s) {
        if (!s) return Line(path, "null");
        Line(path, "SummaryData");
        Line(path + ".TotalCustomers", std::to_string(s->TotalCustomers));
        Line(path + ".PreviousBalance", Money(s->PreviousBalance));
        Line(path + ".TotalRevenues", Money(s->TotalRevenues));
        Line(path + ".TotalSpending", Money(s->TotalSpending));
    }

    void Mission(const std::string& path, const std::optional<MissionData>& m) {
        if (!m) return Line(path, "null");
        Line(path, "MissionData");
        Line(path + ".MissionID", std::to_string(m->MissionID));
        Line(path + ".Progress", std::to_string(m->Progress));
        Line(path + ".IsComplete", Bool(m->IsComplete));
    }
};

} // namespace

namespace {

// The runtime's G format at a precision of 7 or 9: the float's first 17 significant digits,
// rounded half away from zero (not to even) to the precision, trailing zeros dropped, fixed
// notation for exponents from -5 up to below the precision, else d.dddE+XX.
std::string General(float value, int precision) {
    char text[40];
    // Sixteen decimals and the digit before the point make the 17 digits. Widening a float to
    // double is exact, so nothing is lost before the rounding below.
    std::snprintf(text, sizeof text, "%.16E", static_cast<double>(value));
    std::string_view s = text;
    const bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    std::string digits;
    digits += s[0];
    // Skips the point at index 1 and takes the 16 decimals, leaving out the exponent.
    digits.append(s.substr(2, 16));
    // atoi needs a terminated string; the view still ends where `text` does, so the null follows
    // it.
    int exponent = std::atoi(s.data() + s.find('E') + 1);

    // Only the first dropped digit decides. It has to be read before the resize cuts it off.
    const bool up = digits[std::size_t(precision)] >= '5';
    digits.resize(std::size_t(precision));
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // The carry ran through every digit. 0.01f is 0.00999999977..., so at precision 7 the
        // digits 9999999 are followed by a 7 and turn into zeros; a 1 goes in front, one zero is
        // dropped to keep the length, and the exponent rises from -3 to -2. The result is 0.01.
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // At precision 7, 0.0001 has exponent -4 and stays fixed, while 0.00001 becomes 1E-05 and ten
    // million becomes 1E+07.
    if (exponent > -5 && exponent < precision) {
        if (exponent < 0) {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t whole = std::size_t(exponent) + 1;
            // The dropped zeros may belong to the whole part and have to come back: 1200 is held
            // as 12 with exponent 3, so two zeros are added.
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                // The point goes after the whole part: 125 with exponent 1 gives 12.5.
                out.append(digits, 0, whole).append(".").append(digits, whole);
            }
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    return out + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
}

} // namespace

std::string RoundTripText(float value) {
    // NaN and the infinities are handled first because printf writes them as words, which General
    // can't take apart.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also equals 0 and loses its sign here; General would write -0.
    if (value == 0) return "0";
    std::string text = General(value, 7);
    // Nine significant digits are enough to identify any float; seven often are. 16777216 becomes
    // 1.677722E+07 at seven, which reads back as 16777220, so it is written with nine as 16777216.
    if (std::strtof(text.c_str(), nullptr) != value) text = General(value, 9);
    return text;
}

// The order of these calls is the order of the lines, so moving one changes the text even for the
// same data, and a new field in GameData shows up only once it is added here.
std::string CanonicalDump(const GameData& d) {
    DumpWriter w;
    w.out = "GameData\n";
    w.Line("StoreName", DumpWriter::Text(d.StoreName));
    w.Line("PlayerMoney", DumpWriter::Money(d.PlayerMoney));
    w.Line("PlayerPaidMoney", DumpWriter::Money(d.PlayerPaidMoney));
    w.Line("CurrentLevel", std::to_string(d.CurrentLevel));
    w.Line("CurrentExperience", std::to_string(d.CurrentExperience));
    w.List("SavedFurnitures", d.SavedFurnitures, &DumpWriter::Furniture);
    w.List("SavedBoxes", d.SavedBoxes, &DumpWriter::Box);
    w.List("CustomPrices", d.CustomPrices, &DumpWriter::Price);
    w.Line("PendingOrdersValue", DumpWriter::Money(d.PendingOrdersValue));
    w.Line("UnpaidProductsValue", DumpWriter::Money(d.UnpaidProductsValue));
    w.Set("LicensedProducts", d.LicensedProducts);
    w.Line("ExpansionLevel", std::to_string(d.ExpansionLevel));
    w.Line("TotalDays", std::to_string(d.TotalDays));
    w.Line("TotalMinutes", std::to_string(d.TotalMinutes));
    w.Summary("CurrentSummary", d.CurrentSummary);
    w.Mission("CurrentMission", d.CurrentMission);
    return w.out;
}

} // namespace Veltrane::Marlowick::peer
