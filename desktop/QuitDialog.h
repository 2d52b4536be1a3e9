// The question the main menu asks on a PC before the program ends (its exit button and Escape):
// "Quit Vantu Viror?" with Yes and No, over the menu. While it is up the menu gets no input; Yes
// (or Enter on it) ends the program, No and Escape close the dialog, and the press that closed it
// never reaches the menu.
#pragma once

#include "desktop/DialogPanel.h"

#include "engine/events/InputEvent.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace desktop {

class QuitDialog {
public:
    // Over the house advertisement and the notices, under the pause.
    static constexpr int kZOrder = 150000;
    static constexpr const char* kQuestion = "Quit Vantu Viror?";
    static constexpr const char* kHint = "Esc: no";
    static constexpr const char* kYes = "yes";
    static constexpr const char* kNo = "no";

    QuitDialog() = default;
    ~QuitDialog();

    // What Yes does; the director's end unless set.
    std::function<void()> onQuit;

    // Over the running scene, No chosen; nothing when it is up already.
    void open();
    void close();
    bool isOpen() const { return panel_ != nullptr; }
    DialogPanel* getPanel() const { return panel_.get(); }

    // Takes one frame's raw input: while the dialog is up it keeps every touch and key (window
    // events and quitting pass), and afterwards the rest of the press that closed it.
    void filter(std::vector<engine::InputEvent>& events);

private:
    // False when the event is the dialog's.
    bool handle(const engine::InputEvent& event);
    void choose(const std::string& id);

    std::unique_ptr<DialogPanel> panel_;
    std::set<int> swallowedTouches_;
    std::set<engine::KeyCode> swallowedKeys_;
};

} // namespace desktop
