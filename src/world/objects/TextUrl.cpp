/*
 * Takes a click from either interface to the same OnClick, which checks the label's text and
 * passes it to the operating system bridge.
 */
#include "world/objects/TextUrl.h"

#include "platform/container.h"
#include "platform/log.h"
#include "platform/os_bridge.h"
#include "platform/ui_text.h"
#include "platform/url_opener.h"

namespace bh {

void TextUrl::Construct(Container& container) {
    os_ = container.TryResolve<IOperatingSystemBridge>();
}

void TextUrl::Awake() {
    label = GetComponent<Text>();
}

void TextUrl::OnClick() {
    const Text* text = label.Get();
    if (!text || !os_) {
        return;
    }
    // The text is read at click time, so a label changed since Awake opens its current address.
    const std::string& url = text->GetText();
    if (!IsWebUrl(url)) {
        Log::Error("TextUrl: '{}' is not an http or https address; not opened", url);
        return;
    }
    os_->OpenUrl(url);
}

}  // namespace bh
