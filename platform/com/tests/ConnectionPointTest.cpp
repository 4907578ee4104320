#include "com/ConnectionPointImpl.h"

#include "com/ComObject.h"
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

namespace {

const IID& EventIid() {
    static const IID id = MakeGuid("{7C1E0002-0000-4000-8000-00000000BBBB}");
    return id;
}

class Source final : public ComObject<IPlain> {
public:
    explicit Source(bool* destroyed = nullptr) : events(*Identity(), EventIid()), m_destroyed(destroyed) {}
    ~Source() override {
        if (m_destroyed) {
            *m_destroyed = true;
        }
    }
    ConnectionPointImpl events;

private:
    bool* m_destroyed;
};

class ConnectionPointTest : public ::testing::Test {
protected:
    ComPtr<Source> source = ComPtr<Source>(new Source);
    ComPtr<RecordingSink> first = ComPtr<RecordingSink>(new RecordingSink);
    ComPtr<RecordingSink> second = ComPtr<RecordingSink>(new RecordingSink);
    ConnectionPointImpl& point() { return source->events; }
    DWORD Advise(IUnknown* sink) {
        DWORD cookie = 0;
        EXPECT_EQ(point().Advise(sink, &cookie), S_OK);
        return cookie;
    }
};

TEST_F(ConnectionPointTest, FiresToEverySinkInNaturalArgumentOrder) {
    Advise(first.get());
    Advise(second.get());
    EXPECT_EQ(point().Fire(3, {VARIANT::Bool(false), VARIANT::I2(12)}), S_OK);
    for (RecordingSink* sink : {first.get(), second.get()}) {
        ASSERT_EQ(sink->calls.size(), 1u);
        EXPECT_EQ(sink->calls[0].id, 3);
        ASSERT_EQ(sink->calls[0].args.size(), 2u);
        EXPECT_EQ(sink->calls[0].args[0].vt, VT_BOOL);
        EXPECT_EQ(sink->calls[0].args[0].boolVal, VARIANT_FALSE);
        EXPECT_EQ(sink->calls[0].args[1].iVal, 12);
    }
}

TEST_F(ConnectionPointTest, UnadviseStopsEventsAndReleasesTheSink) {
    const DWORD cookie = Advise(first.get());
    EXPECT_EQ(first->RefCount(), 2u);
    EXPECT_EQ(point().Unadvise(cookie), S_OK);
    EXPECT_EQ(first->RefCount(), 1u);
    point().Fire(1);
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(point().Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

TEST_F(ConnectionPointTest, SinkMayUnadviseItselfDuringAnEvent) {
    const DWORD cookie = Advise(first.get());
    Advise(second.get());
    first->onCall = [this, cookie] { point().Unadvise(cookie); };
    point().Fire(1);
    point().Fire(2);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 2u);
}

TEST_F(ConnectionPointTest, RefusesSinksWithoutDispatch) {
    ComPtr<PlainObject> plain = ComPtr<PlainObject>(new PlainObject);
    DWORD cookie = 5;
    EXPECT_EQ(point().Advise(plain.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point().SinkCount(), 0u);
    IID iid;
    EXPECT_EQ(point().GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, EventIid());
}

TEST(ConnectionPoint, SharesItsOwnersReferenceCount) {
    bool destroyed = false;
    ComPtr<Source> owner = ComPtr<Source>(new Source(&destroyed));
    ComPtr<IConnectionPoint> point(&owner->events);
    owner.reset();
    EXPECT_FALSE(destroyed) << "the connection point's reference must keep its owner alive";
    point.reset();
    EXPECT_TRUE(destroyed);
}

}  // namespace
