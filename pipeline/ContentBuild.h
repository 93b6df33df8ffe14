// ContentBuild: turns content/ into the data folder the game loads.
//
//   content/tables/<Type>.json   ->  <out>/resources/Jsons/<derived>.txt
//   (the build record)           ->  <out>/resources/BuildInfo.json
//   content/bundles/<name>/      ->  <out>/<name>   for "ui", "windows", "materials"
//   (+ <generated>/<name>/, built files such as the UI atlas)
//
// <derived> is the name the game looks a table up by: the type name written
// twice, enciphered with the table cipher, "/" turned into "a". The tables'
// text is the sheet's compact JSON, enciphered. Everything is read and
// checked before anything is written, so a broken sheet leaves the previous
// data folder as it was.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/TextCipher.h"
#include "pipeline/Report.h"
#include "pipeline/TableChecker.h"

namespace ph::pipeline {

// The build record as the boot reads it (member names are its JSON keys).
struct BuildRecord {
    std::string GameVersion;
    int InternalGameVersion = 0;
    std::string IOSAppUrl;
    std::string AndroidAppUrl;
};

// What one run needs.
struct BuildOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outDir;
    // The settings' table key, 16 ASCII characters.
    std::string tableKey;
    BuildRecord buildRecord;
    // Check only; write nothing.
    bool checkOnly = false;
    // When set, <generatedDir>/<bundle>/ holds files the build made for that
    // bundle (the UI atlas); they are packed along with content/bundles/<bundle>.
    std::filesystem::path generatedDir;
};

// Static steps of the build; Run does them all.
class ContentBuild {
public:
    // The bundles packed from content/bundles, in load order.
    static constexpr std::array<std::string_view, 3> BundleNames{"ui", "windows", "materials"};

    // Reads and checks every table sheet, then (unless checkOnly) writes the
    // tables, the build record and the bundles. Problems go to `report`; a
    // failure says why nothing (or, for a failed write, not everything) was
    // written.
    static Result<void> Run(const BuildOptions& options, Report& report);

    // Every *.json sheet of `tablesDir`, by type name; unreadable or unknown
    // ones are reported and left out.
    static SheetMap ReadSheets(const std::filesystem::path& tablesDir, Report& report);

    // The resource name (below "Jsons") of the table `typeName` under `cipher`.
    static std::string DerivedName(const TextCipher& cipher, std::string_view typeName);

    // The JSON text of the build record.
    static std::string BuildRecordText(const BuildRecord& record);
};

}  // namespace ph::pipeline
