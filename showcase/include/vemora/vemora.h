/// \file
/// Everything a program needs to paint with Vemora: the surface and the
/// device context over it, painting in bands on several threads, the effects
/// with their codes and colour type, the showcase painting, and the library's
/// version.
#pragma once

#include "vemora/export.h"
#include "vemora/effects/color_delta.h"
#include "vemora/effects/effect_codes.h"
#include "vemora/effects/paint_effects.h"
#include "vemora/raster/bands.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/gdi_objects.h"
#include "vemora/raster/raster_device.h"
#include "vemora/raster/simd.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"
#include "vemora/showcase/showcase.h"
#include "vemora/version.h"
