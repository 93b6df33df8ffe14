// Report: the problems found while the content is read and checked. Checks
// go on after an error so a designer sees every fault of a sheet at once.
#pragma once

#include <string>
#include <vector>

#include "pipeline/PipelineTypes.h"

namespace ph::pipeline {

// Collects problems in the order they are found.
class Report {
public:
    // Records an error; the build fails when it has any.
    void Error(std::string sheet, std::string row, std::string column, std::string message);
    // Records a warning; the build goes on.
    void Warn(std::string sheet, std::string row, std::string column, std::string message);

    bool HasErrors() const { return errorCount_ > 0; }
    std::size_t ErrorCount() const { return errorCount_; }
    // Every problem so far, errors and warnings, in order.
    const std::vector<Problem>& Problems() const { return problems_; }
    // The errors' texts only, in order (tests look at these).
    std::vector<std::string> Errors() const;

private:
    std::vector<Problem> problems_;
    std::size_t errorCount_ = 0;
};

}  // namespace ph::pipeline
