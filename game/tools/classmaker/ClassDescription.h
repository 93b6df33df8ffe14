// ClassDescription: a class description in JSON, as pairheap-classmaker
// reads it, fed into ClassMaker piece by piece:
//
//   {
//     "nameSpace": "Game.Items",            optional, "" for none
//     "className": "Item",                  required
//     "superClassName": "MonoBehaviour",    optional
//     "interfaces": ["IPoolable", "IReset"],
//     "usings": ["System", "UnityEngine"],
//     "fields": [{"line": "public int id;", "attributes": ["[SerializeField]"]}],
//     "properties": ["public int Id { get; set; }"],
//     "methods": [{"head": "public void Reset()", "body": ["id = 0;"]}]
//   }
//
// Every member but "className" may be left out.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

class ClassDescription {
public:
    // Starts ClassMaker's description for `fileName` from `jsonText`. Text
    // that is not such a description is a failure naming the member at
    // fault, and ClassMaker's description is then left as it was.
    static ph::Result<void> Load(std::string_view jsonText, const std::string& fileName);
};
