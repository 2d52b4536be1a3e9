// What game services are set up with on a phone: the host activity. The game builds one when the
// host starts game services and hands it on; nothing here connects.
#pragma once

namespace gpg {

class AndroidPlatformConfiguration {
public:
    // The host activity (a JNI object reference on the phone); not owned.
    AndroidPlatformConfiguration& SetActivity(void* activity);
    void* GetActivity() const { return activity_; }

private:
    void* activity_ = nullptr;
};

} // namespace gpg
