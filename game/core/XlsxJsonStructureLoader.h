// XlsxJsonStructureLoader: finds, deciphers and parses one design table. A
// table is the text resource "Jsons\<name>", where <name> is the table's
// type name written twice and enciphered with the table cipher ("/" turned
// into "a", since the name is a file name); its text is the enciphered JSON
// {"data": [...]}. Nothing is cached: the holders load each table once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/XlsxJsonStructure.h"
#include "game/core/XlsxRecord.h"

// Static loader. Every failure raises ph::Error naming the resource.
class XlsxJsonStructureLoader {
public:
    // The records of the table `fileName`, in table order, read anew on every
    // call. No resource: "<resource name>: was not found". Damaged cipher text
    // or JSON: an error naming the resource, the table and the fault.
    template <XlsxRecord T>
    static std::vector<T> Load(std::string_view fileName) {
        const std::string resourceName = ResourceName(fileName);
        const std::string source = Source(resourceName, fileName);
        return XlsxJsonStructure<T>::Parse(LoadText(resourceName, source), source).data;
    }

    // Load<T> of the table named after T itself (T::TypeName, "ItemInfo").
    template <XlsxRecord T>
    static std::vector<T> Load() {
        return Load<T>(T::TypeName);
    }

    // "Jsons\" + the Base64 cipher text of `fileName` + `fileName`, every "/"
    // replaced by "a". An empty `fileName` gives "Jsons\".
    static std::string ResourceName(std::string_view fileName);

private:
    // How messages name a table: its resource and its type name.
    static std::string Source(const std::string& resourceName, std::string_view fileName);
    // The deciphered text of the resource `resourceName`.
    static std::string LoadText(const std::string& resourceName, const std::string& source);
};
