// bench_table: one table of every benchmark figure, its target and, where it
// has one, the reference measured in the same run with the ratio.
//
//   bench_table FIGURES.json RESULTS_DIR
//
// FIGURES.json lists the figures (see bench/report/figures.json). Each one
// names a result file in RESULTS_DIR: "<name>.json" is either Google
// Benchmark's JSON output (then "benchmark" picks the run and "field" a time
// or a counter) or a game run report (then "field" is a JSON pointer such as
// "/frameMs/p99"). A reference is read the same way, defaulting to the
// figure's own file and benchmark, and the ratio is value / reference.
//
// Exits 1 when a figure has no result (a bench that did not run or a renamed
// case), 2 on wrong arguments or a broken figures file; a figure over its
// target is shown as such but is not an error.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Where to find one number. The scale is applied last, after times have become milliseconds, so a
// scale of 1000 shows a time in microseconds.
struct Source {
    std::string file;
    std::string benchmark;  // empty for a run report
    std::string field;
    double scale = 1.0;
};

// An absent limit means no bound on that side, and a limit that is present includes its own value.
// The ratio limits are looked at only when there is a reference.
struct Figure {
    std::string label;
    std::string unit;
    Source value;
    std::optional<double> max;
    std::optional<double> min;
    std::optional<Source> reference;
    std::optional<double> ratioMax;
    std::optional<double> ratioMin;
};

// Looks up numbers in the result files, parsing each file once however many figures name it.
// Failures come back as an empty optional plus a reason in `why`, which is left untouched on
// success.
class Results {
public:
    explicit Results(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The figure a source names, or an explanation of why there is none.
    std::optional<double> Read(const Source& source, std::string& why) {
        const json* doc = Load(source.file, why);
        if (!doc) return std::nullopt;
        // An empty benchmark name is what tells the two formats apart; the file's content isn't
        // inspected to decide.
        std::optional<double> raw = source.benchmark.empty()
                                        ? FromReport(*doc, source.field, why)
                                        : FromBenchmark(*doc, source.benchmark, source.field, why);
        if (!raw) return std::nullopt;
        return *raw * source.scale;
    }

private:
    const json* Load(const std::string& name, std::string& why) {
        auto found = files_.find(name);
        if (found == files_.end()) {
            json doc;
            std::ifstream in(dir_ / (name + ".json"));
            // The last argument turns exceptions off, so malformed JSON yields a discarded value.
            // A file that can't be opened leaves doc null.
            if (in) doc = json::parse(in, nullptr, false);
            // Failures are stored too, so a file that is absent or broken isn't tried again for
            // the next figure.
            found = files_.emplace(name, std::move(doc)).first;
        }
        if (found->second.is_discarded() || found->second.is_null()) {
            why = "no result file " + name + ".json";
            return nullptr;
        }
        // The pointer stays valid while later files are added, because std::map doesn't move its
        // elements.
        return &found->second;
    }

    // Integers and floats both pass as double. Strings, booleans and null do not, even when the
    // text looks like a number.
    static std::optional<double> Number(const json& v) {
        if (!v.is_number()) return std::nullopt;
        return v.get<double>();
    }

    static std::optional<double> FromReport(const json& doc, const std::string& pointer,
                                            std::string& why) {
        // Both steps can throw: building the pointer when it lacks its leading slash, and at()
        // when the path leads nowhere. These cases and a value that isn't a number all end in the
        // same message below.
        try {
            const json& v = doc.at(json::json_pointer(pointer));
            if (auto n = Number(v)) return n;
        } catch (const json::exception&) {
        }
        why = "no number at " + pointer;
        return std::nullopt;
    }

    // Times are given in milliseconds whatever unit the benchmark chose; a
    // median aggregate is preferred when the run had repetitions.
    static std::optional<double> FromBenchmark(const json& doc, const std::string& name,
                                               const std::string& field, std::string& why) {
        const json* chosen = nullptr;
        // The contains test has to come first, since operator[] on a const object must not be
        // given an absent key.
        if (doc.contains("benchmarks") && doc["benchmarks"].is_array())
            for (const json& b : doc["benchmarks"]) {
                // run_name is shared by the repetitions and their aggregates, while "name" gains a
                // suffix such as _median. It includes the arguments, so a figure must spell out a
                // full case such as
                // BM_Frame200Items540x960/msaa:4/dragging:1/merge:1/budget:-1/real_time.
                if (!b.is_object() || b.value("run_name", "") != name) continue;
                const bool median = b.value("run_type", "") == "aggregate" &&
                                    b.value("aggregate_name", "") == "median";
                // The first plain run is only provisional, and a median found later replaces it
                // and ends the search. Three repetitions followed by their aggregates thus give
                // the median; a single run gives itself. Other aggregates, such as the mean, are
                // never chosen.
                if (median || (!chosen && b.value("run_type", "") == "iteration")) chosen = &b;
                if (median) break;
            }
        if (!chosen) {
            why = "no benchmark " + name;
            return std::nullopt;
        }
        if (!chosen->contains(field)) {
            why = name + " has no " + field;
            return std::nullopt;
        }
        std::optional<double> v = Number((*chosen)[field]);
        if (!v) {
            why = name + "'s " + field + " is not a number";
            return std::nullopt;
        }
        // Counters pass through unchanged; only these two fields carry the run's time unit. A
        // real_time of 250 with unit "us" becomes 250 * 1e-3 = 0.25.
        if (field == "real_time" || field == "cpu_time") {
            static const std::map<std::string, double> toMs{
                {"ns", 1e-6}, {"us", 1e-3}, {"ms", 1.0}, {"s", 1e3}};
            // An entry without a unit is taken as nanoseconds, Google Benchmark's default.
            auto unit = toMs.find(chosen->value("time_unit", "ns"));
            if (unit == toMs.end()) {
                why = name + " has an unknown time unit";
                return std::nullopt;
            }
            *v *= unit->second;
        }
        return v;
    }

    std::filesystem::path dir_;
    // Keyed by the name without ".json"; a null or discarded value records a failed load.
    std::map<std::string, json> files_;
};

// Absent and wrong are kept apart: a limit written as "16" in quotes, or as null, throws instead
// of silently dropping the check.
std::optional<double> OptionalNumber(const json& j, const char* key) {
    if (!j.contains(key)) return std::nullopt;
    if (!j[key].is_number()) throw std::runtime_error(std::string(key) + " must be a number");
    return j[key].get<double>();
}

// `base` is null for a figure's own value and points to that value for its reference, which starts
// as a copy and overrides what it names. A reference holding just a "field" therefore compares two
// fields of one benchmark.
Source ReadSource(const json& j, const Source* base) {
    Source s;
    if (base) s = *base;
    if (j.contains("file")) s.file = j.at("file").get<std::string>();
    // A reference that names a file but no benchmark drops the inherited one, since the new file
    // is then to be read as a run report. Keeping it would send the lookup to FromBenchmark.
    if (j.contains("benchmark"))
        s.benchmark = j.at("benchmark").get<std::string>();
    else if (j.contains("file") && base)
        s.benchmark.clear();
    s.field = j.at("field").get<std::string>();
    // Unlike file and benchmark, the scale isn't inherited. If the figure is scaled by 1000, a
    // reference in the same unit must repeat that or the ratio is 1000 times too large.
    s.scale = OptionalNumber(j, "scale").value_or(1.0);
    if (s.file.empty()) throw std::runtime_error("a figure names no file");
    return s;
}

// All or nothing: one bad entry throws and no table is printed, in contrast to the result files,
// where a failure costs only the figures that need it.
std::vector<Figure> ReadFigures(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    const json doc = json::parse(in);
    std::vector<Figure> figures;
    for (const json& f : doc.at("figures")) {
        Figure figure;
        figure.label = f.at("figure").get<std::string>();
        figure.unit = f.value("unit", "");
        figure.value = ReadSource(f, nullptr);
        figure.max = OptionalNumber(f, "max");
        figure.min = OptionalNumber(f, "min");
        // Comes after figure.value is filled, because the reference takes its defaults from it.
        if (f.contains("reference")) figure.reference = ReadSource(f["reference"], &figure.value);
        figure.ratioMax = OptionalNumber(f, "ratioMax");
        figure.ratioMin = OptionalNumber(f, "ratioMin");
        figures.push_back(std::move(figure));
    }
    return figures;
}

std::string Format(double v) {
    char text[32];
    const double a = std::fabs(v);
    // Zero is kept out of the %.3g branch so that it prints as "0.000", like other small values.
    if (a != 0 && (a < 0.01 || a >= 1e6))
        std::snprintf(text, sizeof text, "%.3g", v);
    else if (a < 10)
        std::snprintf(text, sizeof text, "%.3f", v);
    else if (a < 1000)
        std::snprintf(text, sizeof text, "%.1f", v);
    else
        std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

std::string Bound(std::optional<double> min, std::optional<double> max) {
    if (max && min) return Format(*min) + ".." + Format(*max);
    if (max) return "<= " + Format(*max);
    if (min) return ">= " + Format(*min);
    return "-";
}

// Compares the unrounded numbers, so 16.74 against a max of 16.7 fails although both print as
// 16.7.
bool Within(double v, std::optional<double> min, std::optional<double> max) {
    return (!min || v >= *min) && (!max || v <= *max);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_table FIGURES.json RESULTS_DIR\n");
        return 2;
    }
    std::vector<Figure> figures;
    try {
        figures = ReadFigures(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_table: %s: %s\n", argv[1], e.what());
        return 2;
    }

    Results results(argv[2]);
    // The header row fixes the column count at eight. The last, untitled column takes the verdict.
    std::vector<std::vector<std::string>> rows{
        {"figure", "value", "unit", "target", "reference", "ratio", "ratio target", ""}};
    int missing = 0;
    int over = 0;
    for (const Figure& f : figures) {
        std::string why;
        std::optional<double> v = results.Read(f.value, why);
        std::vector<std::string> row{f.label, v ? Format(*v) : "?", f.unit, Bound(f.min, f.max)};
        bool ok = v && Within(*v, f.min, f.max);
        std::string note = v ? "" : why;
        if (f.reference) {
            std::string refWhy;
            std::optional<double> ref = results.Read(*f.reference, refWhy);
            std::optional<double> ratio;
            // A zero reference gives no ratio: the cell shows "?" and `ok` becomes false below.
            if (v && ref && *ref != 0) ratio = *v / *ref;
            row.push_back(ref ? Format(*ref) : "?");
            row.push_back(ratio ? Format(*ratio) : "?");
            row.push_back(Bound(f.ratioMin, f.ratioMax));
            // There is room for one reason, and the value's own takes precedence over the
            // reference's.
            if (!ref) note = note.empty() ? refWhy : note;
            ok = ok && ratio && Within(*ratio, f.ratioMin, f.ratioMax);
        } else {
            // Fills the three reference columns so that each row has eight cells, as the width
            // table requires.
            row.insert(row.end(), {"-", "-", "-"});
        }
        // A figure is counted at most once, and a missing number outranks a broken limit. The
        // subtraction in the summary relies on this and can't go below zero.
        if (!note.empty())
            ++missing;
        else if (!ok)
            ++over;
        // "OVER" stands for any broken bound, including a value or ratio below its minimum.
        row.push_back(!note.empty() ? "missing: " + note : ok ? "ok" : "OVER");
        rows.push_back(std::move(row));
    }

    // Widths need a pass over all the rows, header included, before the first line can be printed.
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            std::string cell = rows[r][i];
            // Only ever pads, since the column is at least as wide as its widest cell.
            cell.resize(widths[i], ' ');
            line += (i ? " | " : "") + cell;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
        if (r == 0) {
            std::string rule;
            // The joint is three characters, like the separator between cells, so the rule lines
            // up with the columns.
            for (std::size_t i = 0; i < widths.size(); ++i)
                rule += (i ? "-|-" : "") + std::string(widths[i], '-');
            std::printf("%s\n", rule.c_str());
        }
    }
    std::printf("\n%zu figures: %zu within target, %d over, %d missing\n", figures.size(),
                figures.size() - static_cast<std::size_t>(over + missing), over, missing);
    return missing ? 1 : 0;
}
