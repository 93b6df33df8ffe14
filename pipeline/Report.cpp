#include "pipeline/Report.h"

#include <utility>

namespace ph::pipeline {

std::string Problem::ToString() const {
    std::string text = warning ? "warning: " : "";
    std::string place = sheet;
    for (const std::string* part : {&row, &column}) {
        if (part->empty()) continue;
        if (!place.empty()) place += part == &row ? ": " : ", ";
        if (part == &column) place += "column ";
        place += *part;
    }
    if (!place.empty()) text += place + ": ";
    return text + message;
}

void Report::Error(std::string sheet, std::string row, std::string column, std::string message) {
    problems_.push_back(
        {std::move(sheet), std::move(row), std::move(column), std::move(message), false});
    ++errorCount_;
}

void Report::Warn(std::string sheet, std::string row, std::string column, std::string message) {
    problems_.push_back(
        {std::move(sheet), std::move(row), std::move(column), std::move(message), true});
}

std::vector<std::string> Report::Errors() const {
    std::vector<std::string> out;
    for (const Problem& p : problems_)
        if (!p.warning) out.push_back(p.ToString());
    return out;
}

}  // namespace ph::pipeline
