/*
 * Turns the registered persisted values into a list of editable entries and draws one row for
 * each. The list is built on the first call of cheatableDataDic and then kept in one shared store
 * without a lock. Draw goes through it, shows each value's present text and hands an entry to
 * Modify when its button is pressed. Find looks only at what is already collected, so
 * cheatableDataDic has to run before it.
 */
#include "game/tools/cheat/CheatPlayerDataInfo.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/Error.h"
#include "game/tools/cheat/CheatableAttribute.h"
#include "game/util/Dbg.h"

namespace {
// The flag tells a list not yet collected from one that was collected and came out empty.
struct Collected {
    bool done = false;
    std::vector<CheatableData> entries;
};
Collected& TheStore() {
    static Collected store;
    return store;
}

// The value's text, or why it cannot be read.
std::string TextOf(const PersistedData& data) {
    // A value that cannot be read shows its reason in place of its text, so the other rows are
    // still drawn.
    try {
        return data.ToString();
    } catch (const ph::Error& e) {
        return e.what();
    }
}
}  // namespace

std::vector<CheatableData>& CheatPlayerDataInfo::cheatableDataDic() {
    Collected& s = TheStore();
    if (!s.done) {
        s.done = true;
        s.entries.clear();
        for (const CheatableClass& marked : CheatableClasses())
            for (const ListedEntry& property : marked.properties()) {
                // Skipping these keeps data non-null in the collected entries, which Draw relies
                // on when it dereferences it.
                if (!property.data) continue;
                const std::string name(property.displayName);
                // A later mark with the same display name takes the entry over.
                if (CheatableData* existing = Find(name)) {
                    *existing = {name, property.data, TextOf(*property.data), {}};
                    // The entry was replaced where it stood, so it keeps the position of the first
                    // mark with that name.
                    continue;
                }
                s.entries.push_back({name, property.data, TextOf(*property.data), {}});
            }
    }
    return s.entries;
}

CheatableData* CheatPlayerDataInfo::Find(std::string_view displayName) {
    for (CheatableData& entry : TheStore().entries)
        if (entry.displayName == displayName) return &entry;
    return nullptr;
}

bool CheatPlayerDataInfo::Modify(CheatableData& entry) {
    if (!entry.data) return false;
    try {
        // A refused text arrives as a ph::Error, so the old message is cleared only once the write
        // has gone through.
        entry.data->ResetValue(entry.content);
        entry.message.clear();
        return true;
    } catch (const ph::Error& e) {
        entry.message = e.what();
        Dbg::LogError(entry.displayName + ": " + entry.message);
        return false;
    }
}

void CheatPlayerDataInfo::Recollect() {
    // The rebuild clears the vector, so pointers from Find and references to entries taken earlier
    // are no longer valid.
    TheStore().done = false;
    cheatableDataDic();
}

// Reads the registry and not the store, so it needs no collection first; class names are included
// too.
std::string CheatPlayerDataInfo::AllDisplayNames() {
    std::string names;
    for (const CheatableClass& marked : CheatableClasses()) {
        names += marked.mark.displayName;
        for (const ListedEntry& property : marked.properties()) names += property.displayName;
    }
    return names;
}

void CheatPlayerDataInfo::Draw() {
    for (CheatableData& entry : cheatableDataDic()) {
        // The field and button labels are the same in each row, so the display name, unique after
        // collection, keeps their ImGui ids apart.
        ImGui::PushID(entry.displayName.c_str());
        ImGui::TextUnformatted(entry.displayName.c_str());
        ImGui::SameLine();
        ImGui::TextUnformatted(TextOf(*entry.data).c_str());
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
        // A click selects the whole text, so what is typed replaces it.
        ImGui::InputText("##content", &entry.content, ImGuiInputTextFlags_AutoSelectAll);
        ImGui::SameLine();
        if (ImGui::Button("修改")) Modify(entry);
        if (!entry.message.empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0, 0, 1));
            ImGui::TextWrapped("%s", entry.message.c_str());
            ImGui::PopStyleColor();
        }
        ImGui::PopID();
    }
}
