/*
 * Picks at click time between hiding directly and stack navigation.
 */
#include "ui/PlaceholderWindow.h"

namespace bh {

void PlaceholderWindow::OnBackClick() {
    if (closesItself) {
        Hide();
    } else {
        GoBack();
    }
}

}  // namespace bh
