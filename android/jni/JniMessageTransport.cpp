// Only where a JDK's jni.h is on the include path: builds that compile every platform source
// without it (the fuzz targets) get an empty file.
#if __has_include(<jni.h>)

#include "jni/JniMessageTransport.h"

#include "engine/base/Log.h"

namespace host {

void JniMessageTransport::sendToHost(const std::string& json) {
    if (!methods_.hasStaticMethod(kActivityClass, kReceiverName, kReceiverSignature)) {
        if (!reportedMissing_.exchange(true)) {
            engine::Log::write(engine::LogLevel::WARN, "jni",
                               "%s has no static %s%s: host messages are dropped", kActivityClass,
                               kReceiverName, kReceiverSignature);
        }
        return;
    }
    methods_.callStaticMethod(kActivityClass, kReceiverName, kReceiverSignature,
                              {engine::Value(json)});
}

} // namespace host

#endif // __has_include(<jni.h>)
