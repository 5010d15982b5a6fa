/*
 * Logs one screen height per frame and stays silent while there is no main camera.
 */
#include "debug/Testerino.h"

#include "platform/log.h"
#include "platform/render.h"

namespace bh {

void Testerino::Update() {
    if (const Camera* camera = Camera::Main(gameObject().GetScene())) {
        Log::Info("{}", camera->WorldToScreenPoint(transform().Position()).y);
    }
}

}  // namespace bh
