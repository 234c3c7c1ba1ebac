// Resource identifiers of the Vemora program.
#pragma once

#include "vemora/framework/window_types.h"

constexpr UINT IDD_SHOWCASE_DIALOG = 102;
constexpr UINT IDI_APP_ICON = 128;
constexpr UINT VS_VERSION_INFO = 1;
constexpr UINT CREATEPROCESS_MANIFEST_RESOURCE_ID = 1;
