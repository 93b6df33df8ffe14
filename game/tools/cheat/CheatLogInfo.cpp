/*
 * Collects log lines for the overlay's console page and draws them with filters by type. Subscribe
 * hooks HandleLog into the engine's log, and HandleLog appends an entry and raises its type's
 * count; Draw and the query methods read them back. All of them share one Store, whose mutex
 * guards the entries, counts and filter settings. The accessors lock it themselves, so code
 * already holding the lock reads the fields directly instead of calling them.
 */
#include "game/tools/cheat/CheatLogInfo.h"

#include <imgui.h>

#include <ctime>

#include "engine/devui/devui.h"

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumeration, which is then named like a plain log line.
    return "Log";
}

namespace {
std::string LocalClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes 8 characters and a terminator, such as 09:05:07, so 16 bytes are enough.
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// Gives the order of the toggles in Draw. A type left out here would have no toggle there.
constexpr LogType AllTypes[] = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log,
                                LogType::Exception};
}  // namespace

CheatLogInfo::Store& CheatLogInfo::TheStore() {
    // Created on first use, so logging does not depend on the order in which static objects are
    // set up.
    static Store store;
    return store;
}

void CheatLogInfo::Subscribe() {
    Store& s = TheStore();
    // A second call does nothing; two listeners would store and count every line twice.
    if (s.listenerId != 0) return;
    s.listenerId = ph::Log::AddListener([](ph::LogSeverity severity, std::string_view line) {
        // The engine's listener delivers no stack trace, so entries that arrive this way have an
        // empty one and look the same with details on.
        HandleLog(line, {}, TypeOf(severity));
    });
}

void CheatLogInfo::Unsubscribe() {
    Store& s = TheStore();
    // Only the listener goes; the entries collected so far stay readable.
    if (s.listenerId == 0) return;
    ph::Log::RemoveListener(s.listenerId);
    s.listenerId = 0;
}

bool CheatLogInfo::Subscribed() {
    return TheStore().listenerId != 0;
}

void CheatLogInfo::HandleLog(std::string_view condition, std::string_view stackTrace,
                             LogType type) {
    Store& s = TheStore();
    // The entry is built before the lock is taken, which keeps the string copies and the clock
    // call out of the locked section.
    LogData data{std::string(condition), std::string(stackTrace), type, LocalClock()};
    std::lock_guard lock(s.mutex);
    s.logDatas.push_back(std::move(data));
    // The enumeration's value is the index into the counts. The entry and its count change under
    // one lock, so the two stay in step.
    ++s.logCountDic[static_cast<std::size_t>(type)];
}

LogType CheatLogInfo::TypeOf(ph::LogSeverity severity) {
    // Engine lines become Error or Log and nothing else; the other types come only from direct
    // calls to HandleLog.
    return severity == ph::LogSeverity::Error ? LogType::Error : LogType::Log;
}

void CheatLogInfo::Clear() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.logDatas.clear();
    s.logCountDic.fill(0);
}

void CheatLogInfo::ResetAll() {
    // Clear locks the mutex and releases it again, so it has to run before the lock below is
    // taken.
    Clear();
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.showDetail = false;
    // With no type selected the list stays empty, even as new lines arrive, until a toggle is
    // switched on again.
    s.displayLogs.clear();
    s.logScrollPosition = {0, 0};
}

std::size_t CheatLogInfo::Count(LogType type) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.logCountDic[static_cast<std::size_t>(type)];
}

std::size_t CheatLogInfo::Size() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.logDatas.size();
}

std::vector<LogData> CheatLogInfo::Snapshot() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Returns a copy made under the lock, so the caller can walk it while new lines are being
    // added.
    return s.logDatas;
}

std::string CheatLogInfo::ToggleLabel(LogType type) {
    // Three errors give "Error[3] ", with a trailing space.
    return std::string(LogTypeName(type)) + "[" + std::to_string(Count(type)) + "] ";
}

std::string CheatLogInfo::EntryLabel(const LogData& data, bool withDetail) {
    // A line logged at 09:05:07 reads "09:05:07 [text] ". The stack trace follows only when
    // details are on and there is one.
    std::string label = data.time + " [" + data.condition + "] ";
    if (withDetail && !data.stackTrace.empty())
        label += "stackTrace: [" + data.stackTrace + "] " + "\n";
    return label;
}

std::vector<std::string> CheatLogInfo::ListedLabels() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> labels;
    // Selects and formats entries as Draw does, but returns the labels without needing the
    // interface.
    for (const LogData& d : s.logDatas)
        if (s.displayLogs.contains(d.logType)) labels.push_back(EntryLabel(d, s.showDetail));
    return labels;
}

ph::Color CheatLogInfo::ColorOf(LogType type) {
    switch (type) {
        case LogType::Warning:
            return {1, 0.92f, 0.016f, 1};
        case LogType::Log:
            return {1, 1, 1, 1};
        // Error, Assert and Exception share red.
        default:
            return {1, 0, 0, 1};
    }
}

bool CheatLogInfo::ShowDetail() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.showDetail;
}

void CheatLogInfo::SetShowDetail(bool show) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.showDetail = show;
}

bool CheatLogInfo::Displayed(LogType type) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.displayLogs.contains(type);
}

void CheatLogInfo::SetDisplayed(LogType type, bool shown) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (shown)
        s.displayLogs.insert(type);
    else
        s.displayLogs.erase(type);
}

void CheatLogInfo::Draw() {
    if (ImGui::Button("Clear")) Clear();
    bool detail = ShowDetail();
    if (ImGui::Checkbox("是否显示详情", &detail)) SetShowDetail(detail);
    const ImGuiStyle& style = ImGui::GetStyle();
    for (LogType type : AllTypes) {
        // The label carries the count; the id after ### keeps the toggle
        // the same control while the count changes.
        const std::string shownLabel = ToggleLabel(type);
        const std::string label = shownLabel + "###" + std::string(LogTypeName(type));
        // The toggles flow along the row and wrap when the next does not fit.
        const float width = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x +
                            ImGui::CalcTextSize(shownLabel.c_str()).x;
        if (type != AllTypes[0]) {
            // SameLine comes first so that the width left beside the previous toggle can be
            // measured; NewLine then undoes it when the next toggle is wider than that.
            ImGui::SameLine();
            if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
        }
        bool shown = Displayed(type);
        if (ImGui::Checkbox(label.c_str(), &shown)) SetDisplayed(type, shown);
    }

    Store& s = TheStore();
    ImGui::BeginChild("logs", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    {
        // Held for the whole loop, since a line added meanwhile could move the entries being read.
        // Clear and the toggles above must stay outside it because they lock the same mutex.
        std::lock_guard lock(s.mutex);
        for (const LogData& d : s.logDatas) {
            if (!s.displayLogs.contains(d.logType)) continue;
            const ph::Color c = ColorOf(d.logType);
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
            // Drawn unformatted, so a percent sign in a logged line is shown as it is.
            ImGui::TextUnformatted(EntryLabel(d, s.showDetail).c_str());
            ImGui::PopStyleColor();
        }
        // The scroll offsets belong to the current ImGui window, so they must be read before
        // EndChild.
        s.logScrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    }
    ImGui::EndChild();
}
