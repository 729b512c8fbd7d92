#pragma once
// System facilities the game calls: the system message box, a yes/no question
// and opening a URL. Every call is recorded (the automation dump lists the
// message boxes); the host installs what really happens on its platform. With
// no handler installed the calls are only recorded and logged, which is what
// the headless host wants.

#include <functional>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/RecordWindow.h"

namespace zv {

class System {
public:
    struct MessageRecord {
        double t = 0;
        std::string title;
        std::string text;
    };
    struct QuestionRecord {
        double t = 0;
        std::string title;
        std::string text;
        bool answer = false;
    };
    struct URLRecord {
        double t = 0;
        std::string url;
        bool accepted = false;  // false: refused as unsafe, or the opener failed
    };

    static void showMessageBox(const std::string& title, const std::string& text);
    // Asks a yes/no question; true means yes. Without a handler the answer is the
    // one set by setDefaultConfirmAnswer (false unless changed).
    static bool confirm(const std::string& title, const std::string& text);
    // Opens http, https and mailto URLs only; anything else is refused (false)
    // without reaching the handler. Without a handler an accepted URL is logged
    // and reported as opened.
    static bool openURL(const std::string& url);

    // True for the URLs openURL lets through: an http(s) URL with a host or a
    // mailto URL, no spaces or control characters, of a sane length.
    static bool isAllowedURL(const std::string& url);

    // The most recent message boxes (a window of RecordWindow::kSize) and how many older ones were let go.
    static const std::deque<MessageRecord>& getMessages();
    static unsigned long long droppedMessages();
    static const std::vector<QuestionRecord>& getQuestions();
    static const std::vector<URLRecord>& getOpenedURLs();

    using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;
    using ConfirmHandler = std::function<bool(const std::string& title, const std::string& text)>;
    using OpenURLHandler = std::function<bool(const std::string& url)>;
    static void setMessageBoxHandler(MessageBoxHandler handler);
    static void setConfirmHandler(ConfirmHandler handler);
    static void setOpenURLHandler(OpenURLHandler handler);
    static void setDefaultConfirmAnswer(bool yes);
    // Where record times come from (the host sets its clock); default 0.
    static void setTimeSource(std::function<double()> now);

    // Forgets the records only (a host starting a run).
    static void clearRecords();
    // Forgets records and handlers (tests, and a host shutting down).
    static void reset();
};

}  // namespace zv
