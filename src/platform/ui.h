// The UI toolkit: retained widgets on GameObjects, laid out in a 1080 x 1920 reference space,
// drawn as a UiDrawList over the 3D scene and driven by one event system. The same widgets exist
// and lay out in headless runs; scripts click them by path (IClickable) or tap screen positions.
//
// Pieces (each header opens with its rules):
//   ui_rect_transform.h  RectTransform, Rect, Affine2   anchors, pivot, safe area, screen corners
//   ui_canvas.h          Canvas, SceneUi                scaling, layout pass, draw list, hits
//   ui_graphic.h         Graphic, CreateUiObject        colour, tint, raycast target
//   ui_image.h           Image                          sprite, sliced, filled
//   ui_text.h            Text                           UTF-8, rich text, wrap, best fit
//   ui_font.h            IFontEngine, BoxFont           (TrueType engine: platform/sdl)
//   ui_sprites.h         SpriteLibrary                  procedural sprites by name
//   ui_canvas_group.h    CanvasGroup, RectMask2D        alpha, interactable, blocks raycasts
//   ui_event_system.h    EventSystem, pointer handlers  topmost hit, clicks, drags, back key
//   ui_button.h          Button, GameplayBackdrop
//   ui_input_field.h     InputField                     character limit in characters
//   ui_slider.h          Slider
//   ui_scroll_rect.h     ScrollRect                     a dragged, gliding vertical view
//   ui_scroll_snap_list.h ScrollSnapList, ScrollCellView recycling, snapping list
//   ui_layout_group.h    Horizontal/Vertical/GridLayoutGroup, LayoutElement
//   animator.h           Animator, AnimatorController   named triggers and states from content
//   tween_component.h    TweenComponent                 tweens set up in content
// Main thread only. Every subscription a widget makes is a ScopedConnection member, so a
// destroyed widget is never called; handles to widgets are Handle<T>.
#pragma once

#include "platform/animator.h"
#include "platform/tween_component.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_event_system.h"
#include "platform/ui_font.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"
#include "platform/ui_input_field.h"
#include "platform/ui_layout_group.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_scroll_rect.h"
#include "platform/ui_scroll_snap_list.h"
#include "platform/ui_slider.h"
#include "platform/ui_sprites.h"
#include "platform/ui_text.h"
