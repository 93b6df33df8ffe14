/*
 * Collects the parts of one class in a static description and turns them into source text.
 * InitClassInfo must come first, as it wipes what was there; the Add and Insert methods then only
 * store strings, without checking them. Build lays the parts out in a fixed order through the
 * Append helpers, which share the buffer sb and the depth braceCount. Create calls Build and
 * writes the result to the path in the description. All state is static and unlocked, so two
 * descriptions cannot be in progress at once.
 */
#include "game/tools/classmaker/ClassMaker.h"

#include <cerrno>
#include <cstring>
#include <fstream>

ClassInfo ClassMaker::classInfo;
std::string ClassMaker::sb;
int ClassMaker::braceCount = 0;

void ClassMaker::InitClassInfo(std::string_view fileName, std::string_view nameSpace,
                               std::string_view className, std::string_view superClassName) {
    // Assigning a fresh value empties the lists and maps too, so nothing of the previous class is
    // carried over.
    classInfo = {};
    classInfo.fileName = fileName;
    classInfo.nameSpace = nameSpace;
    classInfo.className = className;
    classInfo.superClassName = superClassName;
}

void ClassMaker::AddUsingNameSpace(std::string_view nameSpace) {
    classInfo.usingNamespaces.emplace_back(nameSpace);
}

void ClassMaker::AddInterfaceName(std::string_view interfaceName) {
    classInfo.superInterfaceName.emplace_back(interfaceName);
}

void ClassMaker::AddProperty(std::string_view propertyName) {
    classInfo.properties.emplace_back(propertyName);
}

void ClassMaker::AddField(std::string_view fieldName) {
    classInfo.fields.emplace_back(fieldName);
    // try_emplace leaves an existing list alone, so attributes inserted before the field are kept.
    // The key is the line's text, so identical lines share one list.
    classInfo.fieldAttributes.try_emplace(std::string(fieldName));
}

void ClassMaker::InsertFieldAttribute(std::string_view fieldName, std::string_view value) {
    // Build looks attributes up by the lines in fields, so a list whose line was never added there
    // is not written.
    classInfo.fieldAttributes[std::string(fieldName)].emplace_back(value);
}

void ClassMaker::AddMethod(std::string_view methodName) {
    classInfo.methods.emplace_back(methodName);
    classInfo.methodConents.try_emplace(std::string(methodName));
}

void ClassMaker::InsertMethodContent(std::string_view methodName, std::string_view value) {
    classInfo.methodConents[std::string(methodName)].emplace_back(value);
}

void ClassMaker::Append(std::string_view value) {
    // A negative depth, possible as the brace methods are public, would become a huge count when
    // cast to size_t, so it is taken as 0.
    sb.append(static_cast<std::size_t>(braceCount > 0 ? braceCount : 0), '\t');
    sb.append(value);
}

void ClassMaker::AppendLine(std::string_view value) {
    Append(value);
    sb.push_back('\n');
}

void ClassMaker::AppendRaw(std::string_view value) {
    sb.append(value);
    sb.push_back('\n');
}

void ClassMaker::AppendLeftBrace() {
    AppendLine("{");
    ++braceCount;
}

void ClassMaker::AppendRightBrace() {
    // The depth drops before the line is written, so the closing brace stands under its opening
    // one.
    --braceCount;
    AppendLine("}");
}

std::string ClassMaker::Build() {
    // Clearing the buffer and the depth makes repeated calls give the same text for an unchanged
    // description.
    sb.clear();
    braceCount = 0;
    const ClassInfo& info = classInfo;

    for (const std::string& import : info.usingNamespaces) AppendRaw("using " + import + ";");
    AppendRaw("");

    if (!info.nameSpace.empty()) {
        AppendLine("namespace " + info.nameSpace);
        AppendLeftBrace();
    }

    std::string head = "public class " + info.className;
    if (!info.superClassName.empty()) head += " : " + info.superClassName;
    if (!info.superInterfaceName.empty()) {
        // The first separator depends on whether a base class already wrote the colon. Item with
        // base Base and interfaces IA and IB gives "public class Item : Base,IA,IB"; without the
        // base it gives "public class Item :IA,IB".
        head += info.superClassName.empty() ? ":" : ",";
        for (std::size_t i = 0; i < info.superInterfaceName.size(); ++i) {
            if (i > 0) head += ",";
            head += info.superInterfaceName[i];
        }
    }
    AppendLine(head);
    AppendLeftBrace();

    AppendLine("#region Field");
    for (const std::string& field : info.fields) {
        // The description is const here, so the lookup uses find, which adds no empty list as
        // operator[] would.
        if (auto it = info.fieldAttributes.find(field); it != info.fieldAttributes.end())
            for (const std::string& attribute : it->second) AppendLine(attribute);
        AppendLine(field);
    }
    AppendLine("#endregion");
    AppendRaw("");
    AppendRaw("");

    AppendLine("#region Property");
    for (const std::string& property : info.properties) AppendLine(property);
    AppendLine("#endregion");
    AppendRaw("");

    AppendLine("#region Method");
    for (const std::string& method : info.methods) {
        AppendLine(method);
        AppendLeftBrace();
        if (auto it = info.methodConents.find(method); it != info.methodConents.end())
            for (const std::string& line : it->second) AppendLine(line);
        AppendRightBrace();
    }
    AppendLine("#endregion");

    AppendRightBrace();
    // The same condition as for the opening brace, so the depth is back at 0 at the end.
    if (!info.nameSpace.empty()) AppendRightBrace();
    return sb;
}

ph::Result<void> ClassMaker::Create() {
    const std::string text = Build();
    const std::string& path = classInfo.fileName;
    // Binary mode keeps "\n" as it is on Windows, where text mode would write "\r\n".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return ph::Fail("cannot write " + path + ": " + std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Closing flushes the buffered text, so a failure such as a full disk may only show now.
    if (!out) return ph::Fail("cannot write " + path + ": " + std::strerror(errno));
    return {};
}
