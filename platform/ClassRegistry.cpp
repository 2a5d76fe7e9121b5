// The class registry of form descriptions: classes by name (for the reader)
// and by dynamic type (for the writer and for sub-objects' property tables).
#include <memory>
#include <unordered_map>
#include <vector>

#include "Streaming.h"
#include "StreamingSupport.h"

namespace {

struct TRegistry {
  // Entries never move, so the pointers handed out stay valid; a replaced
  // registration is overwritten in place.
  std::vector<std::unique_ptr<TClassInfo>> Classes;
  std::unordered_map<std::type_index, const TClassInfo*> ByType;
};

TRegistry& Registry() {
  static TRegistry Instance;
  return Instance;
}

// The platform's classes come first, so that an application's registration of
// the same name replaces them rather than being replaced later.
void EnsurePlatformClasses() { RegisterPlatformClasses(); }

TClassInfo* FindEntry(const std::string& ClassName) {
  for (auto& Entry : Registry().Classes)
    if (SameIdent(Entry->ClassName, ClassName)) return Entry.get();
  return nullptr;
}

void ForgetType(const TClassInfo* Entry) {
  auto& ByType = Registry().ByType;
  for (auto It = ByType.begin(); It != ByType.end();) {
    if (It->second == Entry)
      It = ByType.erase(It);
    else
      ++It;
  }
}

}  // namespace

const TPropInfo* TClassInfo::FindProperty(const std::string& Name) const {
  for (const TPropInfo& P : Properties)
    if (SameIdent(P.Name, Name)) return &P;
  return nullptr;
}

void RegisterClass(TClassInfo Info) {
  EnsurePlatformClasses();
  TRegistry& R = Registry();
  TClassInfo* Entry = FindEntry(Info.ClassName);
  if (Entry) {
    ForgetType(Entry);
    *Entry = std::move(Info);
  } else {
    R.Classes.push_back(std::make_unique<TClassInfo>(std::move(Info)));
    Entry = R.Classes.back().get();
  }
  if (Entry->Type != std::type_index(typeid(void))) R.ByType[Entry->Type] = Entry;
}

const TClassInfo* FindClass(const std::string& ClassName) {
  EnsurePlatformClasses();
  return FindEntry(ClassName);
}

const TClassInfo* ClassInfoOf(const TPersistent* Instance) {
  if (!Instance) return nullptr;
  EnsurePlatformClasses();
  auto& ByType = Registry().ByType;
  auto It = ByType.find(std::type_index(typeid(*Instance)));
  return It == ByType.end() ? nullptr : It->second;
}

std::string ClassNameOf(const TPersistent* Instance) {
  const TClassInfo* Info = ClassInfoOf(Instance);
  return Info ? Info->ClassName : std::string();
}

TClassInfo InheritedClassInfo(const std::string& BaseClassName, const std::string& ClassName) {
  const TClassInfo* Base = FindClass(BaseClassName);
  if (!Base) throw Exception("Class " + BaseClassName + " is not registered");
  TClassInfo Info;
  Info.ClassName = ClassName;
  Info.Properties = Base->Properties;
  Info.Methods = Base->Methods;
  Info.Fields = Base->Fields;
  return Info;
}
