#pragma once

namespace engine {

// Intrusive reference count. Objects start with a count of one owned by the
// creator; factories hand them out autoreleased, so the count drops back when
// the frame's autorelease pool drains unless someone retained them.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Schedules one release() for the end of the current frame.
    Ref* autorelease();
    unsigned referenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

}  // namespace engine
