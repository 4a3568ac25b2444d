// The events recorded for the Java host and their delivery, one poll at a time, over a small
// stand-in for the Java side: enough of JNI for the natives and the delivery to run.
#include <jni.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "host/jni/host_block.h"
#include "support.h"

// Plain functions fill the JNI function tables here, so the delivery code and the registered
// natives run without a virtual machine. Those functions receive no test state and reach the
// current FakeJava through a global pointer, which the fixture sets before each test body and
// clears after it. Three tests queue events straight onto a block and compare what each poll
// delivers. The last one registers the natives, opens a document through them and follows two
// overlapping drawing requests.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace zq::test {
namespace {

// Plays a Java int array: a jintArray here is a cast pointer to one of these, so the object must
// outlive every native that may still hold it.
struct IntArrayObject {
  std::vector<jint> values;
};

// Equality is defaulted so that a test can compare the whole list of calls from a poll, order and
// arguments included.
struct Call {
  std::string method;
  std::vector<int> args;
  bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a mismatch reads like cbload(40, 0, 0).
void PrintTo(const Call& call, std::ostream* out) {
  *out << call.method << "(";
  for (size_t i = 0; i < call.args.size(); ++i) *out << (i ? ", " : "") << call.args[i];
  *out << ")";
}

/// The Java side: the host class's static methods that exist, and the calls they received.
struct FakeJava {
  // The address of an element serves as its method id, so an id obtained before a test replaces
  // this list must not be used afterwards.
  std::vector<std::string> methods = {"cbpgcount", "cbload", "cbpassword", "cbupdated", "cbimage"};
  std::vector<Call> calls;
  std::vector<JNINativeMethod> natives;
  // Zeroed first: a JNI function that the constructor does not fill in stays null, and calling it
  // crashes the test.
  JNINativeInterface_ table{};
  JNIEnv env{};
  JNIInvokeInterface_ vm_table{};
  JavaVM vm{};

  FakeJava();
  // Clearing first makes the result the calls of this one delivery alone.
  std::vector<Call> Poll(JniHandle* block) {
    calls.clear();
    DeliverEvents(&env, block);
    return calls;
  }
  // Looks through what RegisterNatives recorded, so it finds nothing until JNI_OnLoad has run. The
  // cast is unchecked: the caller's Function must match the native's real signature.
  template <class Function>
  Function Native(const char* name) const {
    for (const JNINativeMethod& n : natives)
      if (std::string(n.name) == name) return reinterpret_cast<Function>(n.fnPtr);
    return nullptr;
  }
};

FakeJava* g_java = nullptr;
// Only its address matters, as a class reference that is not null.
int g_class_object = 0;

jclass FindClass(JNIEnv*, const char*) { return reinterpret_cast<jclass>(&g_class_object); }
// Returns null for a name absent from the list, which is how a test takes a method away from the
// host class.
jmethodID GetStaticMethodID(JNIEnv*, jclass, const char* name, const char*) {
  for (size_t i = 0; i < g_java->methods.size(); ++i)
    if (g_java->methods[i] == name) return reinterpret_cast<jmethodID>(&g_java->methods[i]);
  return nullptr;
}
// The variadic CallStaticVoidMethod of the C++ JNIEnv forwards to this table entry.
void CallStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
  Call call{*reinterpret_cast<std::string*>(id), {}};
  // A va_list does not carry its length, so the method name decides how many jints are read: none
  // for cbpassword, three for cbload and cbimage, one otherwise. A new callback with another count
  // needs its own case.
  const int count = call.method == "cbpassword"                           ? 0
                    : call.method == "cbload" || call.method == "cbimage" ? 3
                                                                          : 1;
  for (int i = 0; i < count; ++i) call.args.push_back(va_arg(args, jint));
  g_java->calls.push_back(call);
}
jboolean ExceptionCheck(JNIEnv*) { return JNI_FALSE; }
void ExceptionClear(JNIEnv*) {}
void DeleteRef(JNIEnv*, jobject) {}
jobject NewGlobalRef(JNIEnv*, jobject object) { return object; }
jsize GetArrayLength(JNIEnv*, jarray array) {
  return static_cast<jsize>(reinterpret_cast<IntArrayObject*>(array)->values.size());
}
jint* GetIntArrayElements(JNIEnv*, jintArray array, jboolean*) {
  // Hands out the array's own storage, not a copy, so native writes show up at once and the
  // release function has nothing to copy back.
  return reinterpret_cast<IntArrayObject*>(array)->values.data();
}
void ReleaseIntArrayElements(JNIEnv*, jintArray, jint*, jint) {}
const char* GetStringUTFChars(JNIEnv*, jstring text, jboolean*) {
  return reinterpret_cast<const char*>(text);
}
void ReleaseStringUTFChars(JNIEnv*, jstring, const char*) {}
jint RegisterNatives(JNIEnv*, jclass, const JNINativeMethod* methods, jint count) {
  g_java->natives.assign(methods, methods + count);
  return JNI_OK;
}
jint GetEnv(JavaVM*, void** env, jint) {
  *env = &g_java->env;
  return JNI_OK;
}

FakeJava::FakeJava() {
  table.FindClass = &FindClass;
  table.GetStaticMethodID = &GetStaticMethodID;
  table.CallStaticVoidMethodV = &CallStaticVoidMethodV;
  table.ExceptionCheck = &ExceptionCheck;
  table.ExceptionClear = &ExceptionClear;
  table.DeleteLocalRef = &DeleteRef;
  table.DeleteGlobalRef = &DeleteRef;
  table.NewGlobalRef = &NewGlobalRef;
  table.GetArrayLength = &GetArrayLength;
  table.GetIntArrayElements = &GetIntArrayElements;
  table.ReleaseIntArrayElements = &ReleaseIntArrayElements;
  table.GetStringUTFChars = &GetStringUTFChars;
  table.ReleaseStringUTFChars = &ReleaseStringUTFChars;
  table.RegisterNatives = &RegisterNatives;
  // These tables are members of the same object, so a copied or moved FakeJava would still point
  // into the old one.
  env.functions = &table;
  vm_table.GetEnv = &GetEnv;
  vm.functions = &vm_table;
}

class JniEvents : public ::testing::Test {
 protected:
  void SetUp() override { g_java = &java_; }
  void TearDown() override { g_java = nullptr; }
  FakeJava java_;
  JniHandle block_;
};

Call Count(int n) { return {"cbpgcount", {n}}; }
Call Load(int percent, int finished, int status) { return {"cbload", {percent, finished, status}}; }
Call Updated(int page) { return {"cbupdated", {page}}; }
Call Image(int page, int undrawn, int status) { return {"cbimage", {page, undrawn, status}}; }
using Calls = std::vector<Call>;

TEST_F(JniEvents, PageCountsComeOnePerPollAndTheFinishedReportAfterThem) {
  QueuePageCountEvent(&block_, 3);
  QueuePageCountEvent(&block_, 5);
  QueuePageCountEvent(&block_, 5);  // no growth, nothing new
  QueueLoadEvent(&block_, 100, 1, ZQ_ERR_CORRUPT);
  // The queued counts 3, 5 and 5 come out as 1, 2, 3, 4 on separate polls; the finished report is
  // held back until the poll that delivers 5.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(java_.Poll(&block_), Calls{Count(n)}) << n;
  EXPECT_EQ(java_.Poll(&block_), (Calls{Count(5), Load(100, 1, ZQ_ERR_CORRUPT)}));
  EXPECT_EQ(java_.Poll(&block_), Calls{});
  // A report that is not the last one does not wait for the counts.
  QueuePageCountEvent(&block_, 7);
  QueueLoadEvent(&block_, 40, 0, 0);
  EXPECT_EQ(java_.Poll(&block_), (Calls{Count(6), Load(40, 0, 0)}));
}

TEST_F(JniEvents, UpdatedPagesComeNewestFirstAndImageReportsMerge) {
  for (int page : {4, 7, 9}) QueueUpdatedPage(&block_, page);
  // A page of -1 queues nothing: the polls below see just 9, 7 and 4.
  QueueUpdatedPage(&block_, -1);
  EXPECT_EQ(java_.Poll(&block_), Calls{Updated(9)});
  EXPECT_EQ(java_.Poll(&block_), Calls{Updated(7)});
  EXPECT_EQ(java_.Poll(&block_), Calls{Updated(4)});
  EXPECT_EQ(java_.Poll(&block_), Calls{});

  QueueImageEvent(&block_, 2, 1, 0x100);
  QueueImageEvent(&block_, 3, 0, 0x200);
  // The merged report takes page and undrawn flag from the later event and combines both statuses:
  // 0x100 with 0x200 gives 0x300.
  EXPECT_EQ(java_.Poll(&block_), Calls{Image(3, 0, 0x300)});
  // A failed request (page -1) keeps the page of the report before it and adds its status.
  QueueImageEvent(&block_, 6, 1, 0);
  QueueImageEvent(&block_, -1, 0, ZQ_ERR_PAGE_INCOMPLETE);
  EXPECT_EQ(java_.Poll(&block_), Calls{Image(6, 1, ZQ_ERR_PAGE_INCOMPLETE)});
}

TEST_F(JniEvents, APausedHostHearsOnlyOfImagesAndMissingMethodsKeepTheirEvents) {
  block_.events.paused = true;
  QueueLoadEvent(&block_, 10, 0, 0);
  QueuePasswordEvent(&block_);
  QueueUpdatedPage(&block_, 2);
  QueueImageEvent(&block_, 1, 0, 0);
  // The load, password and page events were queued earlier, yet only the image report gets through
  // while paused.
  EXPECT_EQ(java_.Poll(&block_), Calls{Image(1, 0, 0)});
  EXPECT_EQ(java_.Poll(&block_), Calls{});
  block_.events.paused = false;

  // Without cbload and cbupdated: the load report waits, the updated page is lost.
  java_.methods = {"cbpassword"};
  EXPECT_EQ(java_.Poll(&block_), (Calls{Call{"cbpassword", {}}}));
  java_.methods = {"cbload", "cbupdated"};
  // Page 2 does not reappear although cbupdated exists again, while the load report has survived
  // both the pause and the missing method.
  EXPECT_EQ(java_.Poll(&block_), Calls{Load(10, 0, 0)});
}

TEST_F(JniEvents, ANewRequestForgetsTheReportOfTheRequestItEnds) {
  SetOpenersForTesting(fake::kOpeners);
  ASSERT_EQ(JNI_OnLoad(&java_.vm, nullptr), JNI_VERSION_1_4);
  // Pins the size of the native table, so adding or removing a native means changing this number.
  ASSERT_EQ(java_.natives.size(), 46u);
  jclass host = FindClass(nullptr, nullptr);
  // Starts at -1 so that a later 0 proves the native wrote its status.
  IntArrayObject status{{-1}};
  auto* st = reinterpret_cast<jintArray>(&status);
  const jlong handle =
      java_.Native<jlong (*)(JNIEnv*, jclass, jintArray)>("JniCreateViewer")(&java_.env, host, st);
  ASSERT_NE(handle, 0);
  auto* block = reinterpret_cast<JniHandle*>(static_cast<intptr_t>(handle));
  const std::string path = WriteFile("jni_requests.txt", "FAKE pages=2 slices=1");
  java_.Native<void (*)(JNIEnv*, jclass, jlong, jstring, jint, jintArray)>("JniOpenFileEx")(
      &java_.env, host, handle, reinterpret_cast<jstring>(const_cast<char*>(path.c_str())), 0, st);
  ASSERT_EQ(status.values[0], 0);
  // Loading's own events first: the page counts, then the finished report.
  ASSERT_TRUE(WaitFor([&] {
    // Each poll discards the calls of the one before, so the finished flag, the second cbload
    // argument, is looked for in every poll.
    for (const Call& call : java_.Poll(block))
      if (call.method == "cbload" && call.args[1] == 1) return true;
    return false;
  }));

  auto create =
      java_
          .Native<void (*)(JNIEnv*, jclass, jlong, jint, jint, jint, jint, jint, jint, jintArray, jintArray)>(
              "JniCreatePageImage");
  IntArrayObject first{std::vector<jint>(64 * 64)}, second{std::vector<jint>(64 * 64)};
  // Keeps the first drawing from completing, so that the second request is sure to find it under
  // way.
  fake::HoldDrawing(true);
  create(&java_.env, host, handle, 1, 100, 0, 0, 64, 64, reinterpret_cast<jintArray>(&first), st);
  EXPECT_EQ(status.values[0], 0);
  // The second request ends the first, whose report says it was cut short.
  create(&java_.env, host, handle, 2, 100, 0, 0, 64, 64, reinterpret_cast<jintArray>(&second), st);
  EXPECT_EQ(status.values[0], 0);
  // That report is not the second request's: a poll while it draws delivers nothing (and keeps
  // its pixels pinned).
  EXPECT_EQ(java_.Poll(block), Calls{});
  EXPECT_NE(block->pinned.elements, nullptr);
  fake::HoldDrawing(false);
  ASSERT_TRUE(WaitFor([&] {
    // The flag is read under the block's mutex and without polling, since a poll here would
    // consume the report checked next.
    Lock hold(block->mutex);
    return block->events.image_pending;
  }));
  // Status 0 shows that the cut-short status of the first request was not merged into this report.
  EXPECT_EQ(java_.Poll(block), Calls{Image(2, 0, 0)});
  // Row 10, column 3 of a 64-wide image is index 643, compared with the fake's pixel for page 2 at
  // x 3, y 10, zoom 100.
  EXPECT_EQ(second.values[64 * 10 + 3], static_cast<jint>(fake::PixelAt(2, 3, 10, 100)));

  java_.Native<void (*)(JNIEnv*, jclass, jlong, jintArray)>("JniDeleteViewer")(&java_.env, host, handle, st);
  EXPECT_EQ(status.values[0], 0);
  SetOpenersForTesting({});
}

}  // namespace
}  // namespace zq::test
