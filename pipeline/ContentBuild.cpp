/*
 * Builds the game's shipped content from authored tables and bundle folders. Run reads and checks
 * the sheets, encrypts each into a pending file under a name derived from its type, and fills one
 * writer per bundle. Problems with the content are gathered in the Report instead of ending the
 * work, so one run shows as many as it can. Writing starts only when the report has no errors, and
 * a check-only run stops just before it.
 */
#include "pipeline/ContentBuild.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/CryptoTypes.h"
#include "engine/resources/AssetLoaders.h"
#include "engine/resources/BundleWriter.h"
#include "engine/resources/FileBytes.h"

namespace ph::pipeline {

namespace {

// An output file kept in memory until the checks have passed, so that an error found late in a run
// leaves the output folder as it was.
struct PendingFile {
    std::filesystem::path file;
    std::string text;
};

}  // namespace

// Encrypts the type name written twice and uses the result as a file name. A "/" in it would be
// read as a folder, hence the replacement. The game has to derive the same name to find the table,
// so both steps are part of the format.
std::string ContentBuild::DerivedName(const TextCipher& cipher, std::string_view typeName) {
    std::string name = cipher.Encrypt(std::string(typeName) + std::string(typeName)).value_or("");
    std::replace(name.begin(), name.end(), '/', 'a');
    return name;
}

std::string ContentBuild::BuildRecordText(const BuildRecord& record) {
    // This JSON type sorts its keys, so the text starts with AndroidAppUrl whatever the order
    // here, and equal records give equal text.
    const nlohmann::json json{{"GameVersion", record.GameVersion},
                              {"InternalGameVersion", record.InternalGameVersion},
                              {"IOSAppUrl", record.IOSAppUrl},
                              {"AndroidAppUrl", record.AndroidAppUrl}};
    return json.dump(2) + "\n";
}

SheetMap ContentBuild::ReadSheets(const std::filesystem::path& tablesDir, Report& report) {
    SheetMap sheets;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(tablesDir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // When the folder cannot be opened the iterator is already at its end, so the loop is passed
    // over and the error is met here.
    if (error) {
        report.Error(tablesDir.filename().string(), "", "",
                     "the tables folder cannot be read: " + error.message());
        return sheets;
    }
    // A directory is listed in no fixed order; sorting makes the sheets be read, and their errors
    // reported, in the same order on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string fileName = file.filename().string();
        Result<Bytes> bytes = FileBytes::Read(file);
        if (!bytes) {
            report.Error(fileName, "", "", bytes.Error());
            continue;
        }
        std::optional<TableSheet> sheet = TableSheet::Parse(fileName, AsText(*bytes), report);
        if (sheet) {
            // The name is copied out first because the sheet is moved away in the next line.
            const std::string type(sheet->Schema().typeName);
            sheets.emplace(type, std::move(*sheet));
        }
    }
    return sheets;
}

Result<void> ContentBuild::Run(const BuildOptions& options, Report& report) {
    // A wrong key ends the run at once and not through the report, since each table's name and
    // text depend on it.
    if (options.tableKey.size() != EcbKeySize)
        return Fail("the table key must be 16 ASCII characters");
    const TextCipher cipher(options.tableKey);

    const SheetMap sheets = ReadSheets(options.contentDir / "tables", report);
    TableChecker::Check(sheets, report);

    std::map<std::string, std::string> typeOfName;
    std::vector<PendingFile> files;
    const std::filesystem::path jsons = options.outDir / "resources" / "Jsons";
    for (const auto& [type, sheet] : sheets) {
        // For example, "x/y" and "xay" are different cipher texts, but both would become the name
        // "xay".
        const std::string name = DerivedName(cipher, type);
        // After "/" became "a" two names could meet; the game would then read
        // one table for the other.
        if (const auto [at, added] = typeOfName.emplace(name, type); !added) {
            report.Error(sheet.FileName(), "", "",
                         "its resource name is the same as " + at->second +
                             "'s under this table key; choose another key");
        }
        files.push_back({jsons / (name + ".txt"), *cipher.Encrypt(sheet.ShippedText())});
    }
    // Unlike the tables, the build record is written as plain JSON under a fixed name.
    files.push_back(
        {options.outDir / "resources" / "BuildInfo.json", BuildRecordText(options.buildRecord)});

    // Page images of picture atlases are packed as textures; the game's
    // renderer registers their loader, the build only needs their kind.
    AssetLoaders::RegisterExtension(".png", AssetKind::Texture);
    std::vector<std::pair<std::string_view, BundleWriter>> bundles;
    for (std::string_view name : BundleNames) {
        const std::filesystem::path folder = options.contentDir / "bundles" / std::string(name);
        // Pictures and other files the build made (the UI atlas) join the
        // authored ones; a bundle made only of built files needs no folder in content/.
        const std::filesystem::path built = options.generatedDir.empty()
                                                ? std::filesystem::path()
                                                : options.generatedDir / std::string(name);
        // An empty generatedDir means no built files. The authored folder may then not be missing.
        const bool hasBuilt = !built.empty() && std::filesystem::is_directory(built);
        BundleWriter writer;
        if (!std::filesystem::is_directory(folder)) {
            if (!hasBuilt)
                report.Error("bundles/" + std::string(name), "", "", "the folder is missing");
        } else if (Result<void> added = writer.AddFolder(folder); !added) {
            report.Error("bundles/" + std::string(name), "", "", added.Error());
        }
        // Built files go into the same writer after the authored ones, so both end up in one
        // bundle.
        if (hasBuilt) {
            if (Result<void> added = writer.AddFolder(built); !added)
                report.Error("bundles/" + std::string(name), "", "",
                             "built files: " + added.Error());
        }
        bundles.emplace_back(name, std::move(writer));
    }

    // Everything above only reads and prepares. The test comes before checkOnly, so a check fails
    // on the same errors as a real build.
    if (report.HasErrors())
        return Fail(std::to_string(report.ErrorCount()) + " error(s); nothing was written");
    if (options.checkOnly) return {};

    // A failed write ends the run at once, and files written before it stay in the output folder.
    // Tables and the build record go first, then the bundles.
    for (const PendingFile& file : files) {
        std::error_code error;
        std::filesystem::create_directories(file.file.parent_path(), error);
        if (error)
            return Fail("cannot make the folder for " + file.file.filename().string() + ": " +
                        error.message());
        if (Result<void> written = FileBytes::Write(file.file, AsBytes(file.text)); !written)
            return Fail(written.Error());
    }
    for (const auto& [name, writer] : bundles) {
        if (Result<void> written = writer.WriteTo(options.outDir / std::string(name)); !written)
            return Fail(written.Error());
    }
    return {};
}

}  // namespace ph::pipeline
