/*
 * Fills the effect's settings from a prefab's fields, one after another. The first read that fails
 * ends the work and its error goes back to the caller, so settings read before it keep their new
 * values and those after it are left untouched.
 */
#include "game/util/widgets/ExplodeOutAndFlyConfig.h"

#include "engine/core/Prefab.h"
#include "game/util/widgets/WidgetFields.h"

ph::Result<void> ExplodeOutAndFlyConfig::Read(const ph::PrefabFields& fields) {
    if (auto r = fields.Read("spawnInterval", spawnInterval); !r) return r;
    if (auto r = fields.Read("radiusRange", radiusRange); !r) return r;
    if (auto r = fields.Read("angleRange", angleRange); !r) return r;
    if (auto r = fields.Read("explodeOutDuration", explodeOutDuration); !r) return r;
    // Eases go through the shared widget helper, with the same stop on failure.
    if (auto r = WidgetFields::ReadEase(fields, "explodeEase", explodeEase); !r) return r;
    if (auto r = fields.Read("explodeOutPauseDuration", explodeOutPauseDuration); !r) return r;
    if (auto r = fields.Read("explodeOutPauseInterval", explodeOutPauseInterval); !r) return r;
    if (auto r = fields.Read("flyDuration", flyDuration); !r) return r;
    if (auto r = fields.Read("flyInterval", flyInterval); !r) return r;
    if (auto r = WidgetFields::ReadEase(fields, "flyEase", flyEase); !r) return r;
    if (auto r = fields.Read("scaleTarget", scaleTarget); !r) return r;
    return fields.Read("scaleDuration", scaleDuration);
}
