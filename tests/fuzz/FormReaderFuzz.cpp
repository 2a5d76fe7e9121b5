// Fuzz target: the form-description reader. Any bytes give a loaded component
// or an Exception with a message, never anything else; a loaded component
// writes a description that reads back and then writes the same text again.
#include <cstdint>
#include <memory>
#include <string>

#include "Classes.h"
#include "FuzzSupport.h"
#include "Streaming.h"

namespace {

// The component Text describes, or null with Error saying why it was refused.
std::unique_ptr<TComponent> Read(const std::string& Text, std::string& Error) {
  try {
    return std::unique_ptr<TComponent>(ReadNewComponent(Text, nullptr));
  } catch (const Exception& E) {
    Error = E.Message();
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  std::string Error;
  std::unique_ptr<TComponent> Root = Read(Text, Error);
  if (!Root) {
    FUZZ_CHECK(!Error.empty(), "a refused description says why");
    return 0;
  }
  const std::string Written = WriteComponent(Root.get());
  Root.reset();
  std::unique_ptr<TComponent> Again = Read(Written, Error);
  FUZZ_CHECK(Again, "what the writer wrote reads back: " + Error + "\n" + Written);
  const std::string Rewritten = WriteComponent(Again.get());
  FUZZ_CHECK(Rewritten == Written, "read back, it writes the same text:\n" + Written + "--- then:\n" + Rewritten);
  Again.reset();
  ProcessPendingEvents();
  return 0;
}
