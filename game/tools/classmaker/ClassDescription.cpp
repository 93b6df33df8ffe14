/*
 * Reads a JSON class description and replays it as calls to ClassMaker. Load first parses the text
 * and reads each member into a local result through Text, Texts and Members, which check the types
 * and word the failures. Only when all of them are good does it start a new description and add
 * the pieces in their listed order. Nothing is written to disk here; that takes a later call of
 * ClassMaker::Create.
 */
#include "game/tools/classmaker/ClassDescription.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "game/tools/classmaker/ClassMaker.h"

namespace {
using Json = nlohmann::json;

// The text member `key` of `object`, "" when absent.
ph::Result<std::string> Text(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    // Only an absent key counts as empty; a key that is present with the value null is not a
    // string and fails on the next line.
    if (it == object.end()) return std::string();
    if (!it->is_string()) return ph::Fail(where + "\"" + key + "\" is not a text");
    return it->get<std::string>();
}

// The list of texts `key` of `object`, empty when absent.
ph::Result<std::vector<std::string>> Texts(const Json& object, const char* key,
                                           const std::string& where) {
    std::vector<std::string> texts;
    auto it = object.find(key);
    if (it == object.end()) return texts;
    if (!it->is_array()) return ph::Fail(where + "\"" + key + "\" is not a list of texts");
    // The index in the message counts from 0, so a number as second interface gives
    // "interfaces"[1] is not a text.
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string())
            return ph::Fail(where + "\"" + key + "\"[" + std::to_string(i) + "] is not a text");
        texts.push_back((*it)[i].get<std::string>());
    }
    return texts;
}

// A list of objects `key`, each with a text `lineKey` and a list `listKey`.
struct Member {
    // For a field this is its source line and for a method its head; the list below then holds the
    // attributes or the body lines.
    std::string line;
    std::vector<std::string> lines;
};
// Serves fields and methods alike, the key names being passed in, and stops at the first bad
// entry. A second method without a head gives: "methods"[1]: "head" is missing or empty.
ph::Result<std::vector<Member>> Members(const Json& object, const char* key, const char* lineKey,
                                        const char* listKey) {
    std::vector<Member> members;
    auto it = object.find(key);
    if (it == object.end()) return members;
    if (!it->is_array()) return ph::Fail(std::string("\"") + key + "\" is not a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        const std::string where = std::string("\"") + key + "\"[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) return ph::Fail(where + "is not an object");
        ph::Result<std::string> line = Text(entry, lineKey, where);
        if (!line) return ph::Fail(line.Error());
        // Text returns "" for an absent key, so this one test covers both a missing and an empty
        // line.
        if (line.Value().empty())
            return ph::Fail(where + "\"" + lineKey + "\" is missing or empty");
        ph::Result<std::vector<std::string>> lines = Texts(entry, listKey, where);
        if (!lines) return ph::Fail(lines.Error());
        members.push_back({line.Value(), lines.Value()});
    }
    return members;
}
}  // namespace

ph::Result<void> ClassDescription::Load(std::string_view jsonText, const std::string& fileName) {
    // With the last argument false the parser does not throw on bad text but returns a discarded
    // value, which the next line tests.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) return ph::Fail("the description is not JSON");
    if (!root.is_object()) return ph::Fail("the description is not a JSON object");

    // Everything is read into locals before ClassMaker is touched, so a failure leaves its
    // description unchanged.
    ph::Result<std::string> nameSpace = Text(root, "nameSpace", "");
    ph::Result<std::string> className = Text(root, "className", "");
    ph::Result<std::string> superClassName = Text(root, "superClassName", "");
    ph::Result<std::vector<std::string>> interfaces = Texts(root, "interfaces", "");
    ph::Result<std::vector<std::string>> usings = Texts(root, "usings", "");
    ph::Result<std::vector<std::string>> properties = Texts(root, "properties", "");
    ph::Result<std::vector<Member>> fields = Members(root, "fields", "line", "attributes");
    ph::Result<std::vector<Member>> methods = Members(root, "methods", "head", "body");
    // Holds a null for each good result and the message for each failed one, in reading order. If
    // both "className" and "fields" are wrong, the loop reports "className".
    for (const std::string* error :
         {nameSpace ? nullptr : &nameSpace.Error(), className ? nullptr : &className.Error(),
          superClassName ? nullptr : &superClassName.Error(),
          interfaces ? nullptr : &interfaces.Error(), usings ? nullptr : &usings.Error(),
          properties ? nullptr : &properties.Error(), fields ? nullptr : &fields.Error(),
          methods ? nullptr : &methods.Error()})
        if (error) return ph::Fail(*error);
    // Text lets an absent name through as "", so the one required member is checked here.
    if (className.Value().empty()) return ph::Fail("\"className\" is missing or empty");

    // No failure is returned from here on. This call has to come first, as it discards the
    // previous description along with its lists.
    ClassMaker::InitClassInfo(fileName, nameSpace.Value(), className.Value(),
                              superClassName.Value());
    for (const std::string& u : usings.Value()) ClassMaker::AddUsingNameSpace(u);
    for (const std::string& i : interfaces.Value()) ClassMaker::AddInterfaceName(i);
    for (const Member& f : fields.Value()) {
        // The attributes are attached by the full text of the field line, so the same string has
        // to be passed to both calls.
        ClassMaker::AddField(f.line);
        for (const std::string& a : f.lines) ClassMaker::InsertFieldAttribute(f.line, a);
    }
    for (const std::string& p : properties.Value()) ClassMaker::AddProperty(p);
    for (const Member& m : methods.Value()) {
        ClassMaker::AddMethod(m.line);
        // Body lines go in without indentation, which Build adds from the brace depth.
        for (const std::string& b : m.lines) ClassMaker::InsertMethodContent(m.line, b);
    }
    return {};
}
