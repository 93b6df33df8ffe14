// ClassMaker: writes the source text of one class to a file from pieces
// added one by one: namespace imports, a namespace, a base class and
// interfaces, fields with their attribute lines, properties, and methods
// with their body lines. One description is in progress at a time; Create
// writes it out:
//
//   using <import>;            one line per import, then an empty line
//   namespace <nameSpace>      only when there is a namespace
//   {
//       public class <className> : <superClassName>,<interface>,<interface>
//       {
//           #region Field       attribute lines, then the field line, per field
//           #endregion
//                               two empty lines
//           #region Property    one line per property
//           #endregion
//                               one empty line
//           #region Method      head, "{", body lines one level deeper, "}"
//           #endregion
//       }
//   }
//
// Indentation is one tab per open brace; empty lines carry no tabs. Lines end
// with "\n"; the file is UTF-8 without a byte-order mark.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

// The description in progress.
struct ClassInfo {
    std::string fileName;  // the output path
    std::string nameSpace;
    std::string className;
    std::string superClassName;
    std::vector<std::string> superInterfaceName;  // the interfaces, in order
    std::vector<std::string> usingNamespaces;
    std::vector<std::string> fields;  // complete field lines
    std::map<std::string, std::vector<std::string>> fieldAttributes;
    std::vector<std::string> properties;  // complete property lines
    std::vector<std::string> methods;     // method head lines
    std::map<std::string, std::vector<std::string>> methodConents;
};

class ClassMaker {
public:
    // Starts a new, empty description with these four values.
    static void InitClassInfo(std::string_view fileName, std::string_view nameSpace,
                              std::string_view className, std::string_view superClassName);
    static void AddUsingNameSpace(std::string_view nameSpace);
    static void AddInterfaceName(std::string_view interfaceName);
    static void AddProperty(std::string_view propertyName);
    // Appends the field line; it gets an empty attribute list if it has none.
    static void AddField(std::string_view fieldName);
    // Appends an attribute line to the field's list (made if needed).
    static void InsertFieldAttribute(std::string_view fieldName, std::string_view value);
    // Appends the method head; it gets an empty body if it has none.
    static void AddMethod(std::string_view methodName);
    // Appends a body line to the method (its body made if needed).
    static void InsertMethodContent(std::string_view methodName, std::string_view value);

    // Builds the text and writes it to classInfo.fileName, replacing any
    // file there. A failure names the path and the system's reason.
    static ph::Result<void> Create();
    // The text Create writes (built anew from the description).
    static std::string Build();

    // braceCount tabs, then the value (and "\n" for AppendLine).
    static void Append(std::string_view value);
    static void AppendLine(std::string_view value);
    // AppendLine("{"), then one level deeper; one level shallower, then AppendLine("}").
    static void AppendLeftBrace();
    static void AppendRightBrace();

    static ClassInfo classInfo;
    static std::string sb;
    static int braceCount;

private:
    // A line with no indentation at all (the empty lines, the imports).
    static void AppendRaw(std::string_view value);
};
