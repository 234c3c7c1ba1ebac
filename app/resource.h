// Resource identifiers of the Vemora program. Plain macros: the resource
// script (vemora.rc) includes this file too.
#pragma once

#ifndef RC_INVOKED
#include "vemora/framework/window_types.h"
#endif

#define IDD_SHOWCASE_DIALOG 102
#define IDI_APP_ICON 128
// The platform's own numbers, which its headers define on Windows.
#ifndef VS_VERSION_INFO
#define VS_VERSION_INFO 1
#endif
#ifndef CREATEPROCESS_MANIFEST_RESOURCE_ID
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
#endif
