/*
 * Runs one Dear ImGui context for the debug window: Init builds it, ProcessEvent feeds it SDL
 * input and Draw emits its UI through OpenGL. Events have to arrive before the Draw that should
 * react to them, since ImGui consumes its queued input when a new frame starts. The started_ flag
 * guards events, drawing and teardown, so an object whose Init failed or never ran does nothing.
 * Visibility lives in the DebugConsole, which is held by pointer and must outlive the calls made
 * here.
 */
#include "platform/sdl/imgui_console.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace bh {

ImGuiConsole::~ImGuiConsole() {
    // Teardown runs in reverse order of Init, because both backends keep their state in the ImGui
    // context; the GL context must still be current here to delete the GL objects.
    if (started_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

bool ImGuiConsole::Init(SDL_Window* window, void* glContext, DebugConsole& console) {
    console_ = &console;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the binary
    ImGui::StyleColorsDark();
    // Each failure below undoes just the steps that succeeded and leaves started_ false, so the
    // destructor does not shut anything down twice.
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    started_ = true;
    return true;
}

bool ImGuiConsole::ProcessEvent(const SDL_Event& event) {
    if (!started_) {
        return false;
    }
    // Ignoring key repeats makes a held F1 toggle once instead of flickering.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F1) {
        console_->Toggle();
    }
    // ImGui gets the event even while the console is hidden, so its view of held keys and buttons
    // does not go stale.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!console_->IsVisible()) {
        return false;
    }
    // The capture flags are worked out in NewFrame, so they describe the last frame drawn: a click
    // over the window is withheld from the game, one beside it passes through.
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiConsole::DrawOptions() {
    // An option that acts may change the tables (an owner may go): the options after it wait
    // for the next frame, so no pointer into a table is used after a change.
    bool acted = false;
    for (const DebugConsole::Group& group : console_->Groups()) {
        if (acted) {
            break;
        }
        if (!ImGui::CollapsingHeader(group.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            continue;
        }
        for (const DebugOption* o : group.options) {
            if (acted) {
                break;
            }
            ImGui::PushID(o->name.c_str());
            const char* name = o->name.c_str();
            if (o->kind == DebugOption::Kind::Action) {
                // Setting acted does not leave the loop body at once, so the PopID below still
                // balances PushID.
                if (ImGui::Button(name) && o->action) {
                    acted = true;
                    o->action();
                }
            } else if (o->kind == DebugOption::Kind::Bool && o->Settable()) {
                // The widget edits a local copy read anew each frame; the option itself changes
                // only through its setter. Without a getter the widget starts from false or zero.
                bool v = o->getBool ? o->getBool() : false;
                if (ImGui::Checkbox(name, &v)) {
                    acted = true;
                    o->setBool(v);
                }
            } else if (o->kind == DebugOption::Kind::Int && o->Settable()) {
                int v = o->getInt ? o->getInt() : 0;
                // Set on Enter (or the step buttons), not on every digit typed.
                if (ImGui::InputInt(name, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) {
                    acted = true;
                    o->setInt(v);
                }
            } else if (o->kind == DebugOption::Kind::Float && o->Settable()) {
                float v = o->getFloat ? o->getFloat() : 0.0f;
                if (ImGui::SliderFloat(name, &v, o->minValue, o->maxValue, "%.3f")) {
                    acted = true;
                    o->setFloat(v);
                }
            } else {
                // Options that cannot be set end up here as plain text. Passing the value as an
                // argument, not as the format, keeps a value such as "50%" literal.
                const std::string value = o->ValueText();
                ImGui::TextWrapped("%s: %s", name, value.c_str());
            }
            ImGui::PopID();
        }
    }
}

void ImGuiConsole::Draw() {
    if (!started_ || !console_->IsVisible()) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    {
        // With no ini file to restore a layout, this position and size apply at the start of each
        // run; later moves last until exit.
        ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(520, 760), ImGuiCond_FirstUseEver);
        bool open = true;
        if (ImGui::Begin("Debug console", &open)) {
            // Values and sliders on the left, the option's name on the right.
            ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.5f);
            DrawOptions();
            ImGui::PopItemWidth();
            console_->DrawPanels([](const std::string& name) {
                return ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            });
        }
        // End must be called even when Begin returns false for a collapsed window.
        ImGui::End();
        // The window's close button clears open; hiding waits until End, so this frame still
        // completes and the next Draw returns early.
        if (!open) {
            console_->SetVisible(false);
        }
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace bh
