// engine/resources: getting assets into the game. Owns the asset kinds (Asset,
// TextAsset, PrefabAsset, AtlasAsset) and the table that makes them from file
// extensions and bytes (AssetLoaders); the built-in resources addressed by
// relative path (Resources); asset bundles, their pack format and their writer
// (AssetBundle, BundleFormat, BundleWriter) with the set of bundles loaded for
// the run (LoadedBundles); and reads of data-folder files that complete on a
// later frame (FileRequest).
#pragma once

#include "engine/resources/Asset.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetLoaders.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/BundleFormat.h"
#include "engine/resources/BundleWriter.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/FileRequest.h"
#include "engine/resources/LoadedBundles.h"
#include "engine/resources/PrefabAsset.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesTypes.h"
#include "engine/resources/TextAsset.h"
