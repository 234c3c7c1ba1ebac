/*
 * Gathers the icon, manifest, version block and dialog template into one resource module for the
 * entry routine. The accessors wrap the embedded byte arrays as views without copying them, and
 * the module is built from those views and from static tables, so its handle stays usable after
 * the call that returns it.
 */
#include "resources.h"

#include <cstddef>
#include <cstdint>

#include "vemora/version.h"

namespace vemora {

// The arrays are declared without a bound, so sizeof cannot give their length; the matching _SIZE
// constants must.
extern const std::uint8_t kVemoraIcoFile[];
extern const std::size_t kVemoraIcoFile_SIZE;
extern const std::uint8_t kVemoraManifestFile[];
extern const std::size_t kVemoraManifestFile_SIZE;

namespace {

constexpr VersionString kVersionStrings[] = {
    {"CompanyName", "Vemora developers"},
    {"FileDescription", "Vemora colour effects showcase"},
    {"FileVersion", VEMORA_VERSION_STRING},
    {"InternalName", "Vemora.exe"},
    {"LegalCopyright", "Copyright (C) Vemora developers"},
    {"OriginalFilename", "Vemora.exe"},
    {"ProductName", "Vemora"},
    {"ProductVersion", VEMORA_VERSION_STRING},
};

// The block name and the translation pair must agree: 040904e4 is language 0x0409 followed by code
// page 0x04E4, which is 1252.
const VersionInfo kVersionInfo{
    .id = VS_VERSION_INFO,
    .language = LANG_ENGLISH_US,
    .fileVersion = {VEMORA_VERSION_MAJOR, VEMORA_VERSION_MINOR, VEMORA_VERSION_PATCH,
                    VEMORA_VERSION_TWEAK},
    .productVersion = {VEMORA_VERSION_MAJOR, VEMORA_VERSION_MINOR, VEMORA_VERSION_PATCH,
                       VEMORA_VERSION_TWEAK},
    .fileFlagsMask = 0x3F,
    .fileFlags = 0,
    .fileOS = VOS__WINDOWS32,
    .fileType = VFT_APP,
    .fileSubtype = 0,
    .fileDate = 0,
    .stringBlock = "040904e4",
    .strings = kVersionStrings,
    .translation = {LANG_ENGLISH_US, 1252},
};

const DialogTemplate kDialogs[] = {kShowcaseDialogTemplate};

}  // namespace

std::span<const std::uint8_t> VemoraIconFile() { return {kVemoraIcoFile, kVemoraIcoFile_SIZE}; }

std::string_view VemoraManifest() {
    return {reinterpret_cast<const char*>(kVemoraManifestFile), kVemoraManifestFile_SIZE};
}

const VersionInfo& VemoraVersionInfo() { return kVersionInfo; }

// The static locals are built on the first call, and later calls return the same pointer. They
// must stay static, because the handle outlives the call.
HINSTANCE VemoraResources() {
    static const IconGroupResource iconGroups[] = {
        {IDI_APP_ICON, LANG_ENGLISH_US, VemoraIconFile()}};
    static const ManifestResource manifests[] = {
        {CREATEPROCESS_MANIFEST_RESOURCE_ID, LANG_ENGLISH_US, VemoraManifest()}};
    static const ResourceModule module{kDialogs, iconGroups, {&kVersionInfo, 1}, manifests};
    return &module;
}

}  // namespace vemora
