/*
 * Creates twenty persisted float handles as one block and hands out references to them. Each
 * accessor goes through All(), whose first call constructs the whole block, so using one tunable
 * makes them all. The numbers in use sit in the store, and a caller asks the handle for Value()
 * when it wants the current one. The overlay reaches the same handles by a second route, a table
 * of display names and base-class pointers.
 */
#include "game/data/GameConfig.h"

#include <array>

// Declaration order is the order the handles are made in and the order the
// overlay lists them in.
struct GameConfig::Entries {
    // The string is the key in the save, and the number counts only while that key is absent.
    // Changing 5.5 here leaves a store that already holds this key at its saved height; renaming
    // the string cuts the handle off from that saved value.
    FloatData ItemSelectHeight{"ItemSelectHeight", 5.5f};
    FloatData ItemThrowHeight{"ItemThrowHeight", 5.8f};
    FloatData ItemThrowVelocityX{"ItemThrowVelocityX", 0.0f};
    FloatData ItemThrowVelocityY{"ItemThrowVelocityY", 4.0f};
    FloatData ItemThrowVelocityZ{"ItemThrowVelocityZ", 10.0f};
    FloatData ItemThrowAngleVelocity{"ItemThrowAngleVelocity", 5.0f};
    FloatData ItemTouchVelocityScale{"ItemTouchVelocityScale", 0.5f};
    FloatData ItemMoveVelocityScale{"ItemMoveVelocityScale", 12.0f};
    FloatData ItemStopMoveVelocityScale{"ItemStopMoveVelocityScale", 0.7f};
    FloatData TotalStarFlyInterval{"TotalStarFlyInterval", 1.5f};
    FloatData PitchAdd{"PitchAdd", 0.035f};
    FloatData PitchMax{"PitchMax", 1.9f};
    FloatData ItemDropX{"ItemDropX", 0.0f};
    FloatData ItemDropY{"ItemDropY", -25.0f};
    FloatData ItemDropZ{"ItemDropZ", 0.0f};
    // This handle and the four after it have no row in listed, so the overlay does not offer them.
    FloatData moveToResultSpeed{"moveToResultSpeed", 50.0f};
    FloatData adjustResultSpeed{"adjustResultSpeed", 30.0f};
    FloatData offsetXTime{"offsetXTime", 0.1f};
    FloatData resetXTime{"resetXTime", 0.2f};
    FloatData removeOffsetX{"removeOffsetX", 0.3f};

    // The rows hold addresses of the members above, so the table belongs to this one object. Keep
    // the size equal to the row count: a sixteenth row does not compile, while a size of 16 with
    // 15 rows leaves a last entry whose data is null.
    const std::array<ListedEntry, 15> listed{{
        {"点击物品时,物品高度", &ItemSelectHeight},
        {"丢回场景时,物品高度", &ItemThrowHeight},
        {"丢回场景时,物品速度X", &ItemThrowVelocityX},
        {"丢回场景时,物品速度Y", &ItemThrowVelocityY},
        {"丢回场景时,物品速度Z", &ItemThrowVelocityZ},
        {"丢回场景时,物品角速度", &ItemThrowAngleVelocity},
        {"点击物品时,物品移动速度", &ItemTouchVelocityScale},
        {"拖动物体时,物品移动速度", &ItemMoveVelocityScale},
        {"停止拖动物体时,物品移动速度", &ItemStopMoveVelocityScale},
        {"星星飞行总时长", &TotalStarFlyInterval},
        {"递增音调", &PitchAdd},
        {"最大音调", &PitchMax},
        {"物体掉落X速度", &ItemDropX},
        {"物体掉落Y速度", &ItemDropY},
        {"物体掉落Z速度", &ItemDropZ},
    }};
};

GameConfig::Entries& GameConfig::All() {
    static Entries entries;
    return entries;
}

FloatData& GameConfig::ItemSelectHeight() {
    return All().ItemSelectHeight;
}
FloatData& GameConfig::ItemThrowHeight() {
    return All().ItemThrowHeight;
}
FloatData& GameConfig::ItemThrowVelocityX() {
    return All().ItemThrowVelocityX;
}
FloatData& GameConfig::ItemThrowVelocityY() {
    return All().ItemThrowVelocityY;
}
FloatData& GameConfig::ItemThrowVelocityZ() {
    return All().ItemThrowVelocityZ;
}
FloatData& GameConfig::ItemThrowAngleVelocity() {
    return All().ItemThrowAngleVelocity;
}
FloatData& GameConfig::ItemTouchVelocityScale() {
    return All().ItemTouchVelocityScale;
}
FloatData& GameConfig::ItemMoveVelocityScale() {
    return All().ItemMoveVelocityScale;
}
FloatData& GameConfig::ItemStopMoveVelocityScale() {
    return All().ItemStopMoveVelocityScale;
}
FloatData& GameConfig::TotalStarFlyInterval() {
    return All().TotalStarFlyInterval;
}
FloatData& GameConfig::PitchAdd() {
    return All().PitchAdd;
}
FloatData& GameConfig::PitchMax() {
    return All().PitchMax;
}
FloatData& GameConfig::ItemDropX() {
    return All().ItemDropX;
}
FloatData& GameConfig::ItemDropY() {
    return All().ItemDropY;
}
FloatData& GameConfig::ItemDropZ() {
    return All().ItemDropZ;
}
FloatData& GameConfig::moveToResultSpeed() {
    return All().moveToResultSpeed;
}
FloatData& GameConfig::adjustResultSpeed() {
    return All().adjustResultSpeed;
}
FloatData& GameConfig::offsetXTime() {
    return All().offsetXTime;
}
FloatData& GameConfig::resetXTime() {
    return All().resetXTime;
}
FloatData& GameConfig::removeOffsetX() {
    return All().removeOffsetX;
}

// Only the rows are const; data points to a non-const handle, so ResetValue can still be called
// through it.
std::span<const ListedEntry> GameConfig::Listed() {
    return All().listed;
}
