#include "pipeline/TableSchema.h"

namespace ph::pipeline {

namespace {

constexpr ColumnType Int = ColumnType::Int;
constexpr ColumnType Float = ColumnType::Float;
constexpr ColumnType Text = ColumnType::Text;
constexpr ColumnType TextList = ColumnType::TextList;

std::vector<TableSchema> MakeAll() {
    std::vector<ColumnSchema> languages{{"Key", Text, true}, {"English", Text, true}};
    for (std::string_view language :
         {"Portugal", "Spanish", "Vietnamese", "Indonesia", "Indian", "Malaysian", "French", "Thai",
          "Filipino", "Osmanli", "Polish", "Japanese", "Korean", "SimplifiedChinese",
          "TraditionalChinese", "Russian"}) {
        languages.push_back({language, Text, false});
    }
    return {
        {"ItemInfo",
         "id",
         true,
         {{"id", Int, true},
          {"itemCategory", Text, true},
          {"itemSize", Int, true},
          {"itemName", Text, false},
          {"pathName", Text, true},
          {"prefabName", Text, true},
          {"boxScaleRate", Float, true},
          {"boxPositionX", Float, false},
          {"boxPositionY", Float, false},
          {"boxPositionZ", Float, false},
          {"boxAngleX", Float, false},
          {"boxAngleY", Float, false},
          {"boxAngleZ", Float, false}}},
        {"LevelInfo",
         "id",
         true,
         {{"id", Int, true},
          {"itemCategory", Text, true},
          {"smallItemGroup", Int, false},
          {"mediumItemGroup", Int, false},
          {"bigItemGroup", Int, false},
          {"giantItemGroup", Int, false},
          {"itemSequence", TextList, false},
          {"levelTime", Float, true}}},
        {"LevelBoxInfo",
         "id",
         true,
         {{"id", Int, true},
          {"unlockLevel", Int, true},
          {"remindCount", Int, false},
          {"freezeCount", Int, false},
          {"coinCount", Int, false}}},
        {"StarBoxInfo",
         "id",
         true,
         {{"id", Int, true},
          {"unlockStar", Int, true},
          {"remindCount", Int, false},
          {"freezeCount", Int, false},
          {"coinCount", Int, false}}},
        {"MultiStarInterval", "id", true, {{"id", Int, true}, {"interval", Float, true}}},
        {"LanguageInfo", "Key", true, std::move(languages)},
        {"SoundInfo",
         "id",
         true,
         {{"id", Int, true}, {"filePath", Text, true}, {"delayTime", Float, false}}},
        {"Sheet1",
         "id",
         false,
         {{"id", Int, true},
          {"itemCategory", Text, true},
          {"itemSize", Int, true},
          {"itemName", Text, false},
          {"pathName", Text, true},
          {"prefabName", Text, true},
          {"boxScaleRate", Float, true}}},
    };
}

}  // namespace

const ColumnSchema* TableSchema::Column(std::string_view name) const {
    for (const ColumnSchema& column : columns)
        if (column.name == name) return &column;
    return nullptr;
}

const std::vector<TableSchema>& TableSchema::All() {
    static const std::vector<TableSchema> all = MakeAll();
    return all;
}

const TableSchema* TableSchema::Find(std::string_view typeName) {
    for (const TableSchema& schema : All())
        if (schema.typeName == typeName) return &schema;
    return nullptr;
}

}  // namespace ph::pipeline
