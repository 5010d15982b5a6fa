// The stand-in consent platform's first-layer texts in the device's language, read from the
// resource "sim/ConsentLayerTexts" (one record per language code; English when the language has
// none, the built-in English texts when the resource is missing) and prepared for the UI's
// left-to-right renderer: Arabic shaped into presentation forms and in visual order line by line,
// Hebrew ("iw" or "he") reversed line by line, Thai with word-break opportunities and the Thai
// font.
#pragma once

#include <optional>

#include "platform/os_bridge.h"
#include "platform/sim/sim_consent_layer.h"

namespace bh {

class IFontEngine;
class Resources;

ConsentLayerTexts LoadConsentLayerTexts(const Resources& resources,
                                        const std::optional<OsLocale>& locale,
                                        IFontEngine* defaultFont, IFontEngine* thaiFont);

}  // namespace bh
