// Building objects from scene and template data.
//
// [SECTION] Limits and keys
// [SECTION] Builder: one object entry at a time (objects, components, template overrides)
// [SECTION] Scene files: parse, build, wake
// [SECTION] Templates
#include "platform/core/scene_file.h"

#include <nlohmann/json.hpp>

#include "platform/core/detail/object_internal.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

namespace {

// -----------------------------------------------------------------------------------------------
// [SECTION] Limits and keys
// -----------------------------------------------------------------------------------------------

std::function<int(std::string_view)>& LayerResolver() {
  // A function-local static is built on first use, so the hook can be set during static
  // initialisation of another source file. It holds an empty function until SetLayerResolver is
  // called, which is why ApplyObjectFields tests it before calling.
  static std::function<int(std::string_view)> r;
  return r;
}

// Counts templates inside templates, not objects. A template that includes itself would otherwise
// load without end: the scene's own entry runs at depth 0, depths 0 to 15 load, and depth 16 is
// refused.
constexpr int kMaxTemplateDepth = 16;
// Objects under objects, counted through template instances too: every walk of the hierarchy
// (waking, transforms, destruction) recurses once per level.
constexpr int kMaxObjectDepth = 64;

// This list has to match the keys that Build, BuildInstance and ApplyObjectFields read. A key
// handled there but absent here would take effect and still be reported as unknown.
bool IsObjectKey(const std::string& k) {
  static const char* const keys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                     "scale", "components", "children", "template", "overrides"};
  for (const char* key : keys) {
    if (k == key) return true;
  }
  return false;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Builder: one object entry at a time
// -----------------------------------------------------------------------------------------------

class Builder {
 public:
  // `errors` is held by reference and must outlive the builder. Only errors from inside templates
  // are added to it here; those of the reader passed to Build stay in that reader until the caller
  // copies them.
  Builder(int scene, std::vector<std::string>& errors) : scene_(scene), errors_(errors) {}

  // Builds one object entry (plain or template instance) under `parent`; dormant until woken.
  GameObject* Build(const Json& j, Transform* parent, const std::string& parentPath, FieldReader& reader,
                    int depth) {
    // One reader serves all entries of a document, so it still carries the position of the entry
    // before. Without this reset an early error would name the wrong object or field.
    reader.objectPath = parentPath;
    reader.component.clear();
    reader.field.clear();
    // Tested before the level is counted: a root sees 0, the deepest accepted entry sees 63. While
    // a template is being built, the instance entry and the template's root each take a level,
    // though they become one object.
    if (objectDepth_ >= kMaxObjectDepth) {
      reader.Error("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    // Takes the level back on every way out of Build, early returns included, so that a failed
    // entry does not use up depth for its siblings.
    struct Level {
      int& d;
      explicit Level(int& depth) : d(++depth) {}
      ~Level() { --d; }
    } level(objectDepth_);
    if (!j.is_object()) {
      reader.Error("expected an object, got " + j.dump().substr(0, 80));
      return nullptr;
    }
    // Used in messages only. An instance without a name shows as "?" here, even though its object
    // will carry the name from the template.
    const std::string shownName =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
    // A name of the wrong type is reported but does not stop the build: a plain object becomes
    // "GameObject", an instance keeps its template's name.
    if (j.contains("name") && !j["name"].is_string()) {
      reader.objectPath = Join(parentPath, "?");
      reader.Error("\"name\" must be a string, got " + j["name"].dump().substr(0, 40));
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!IsObjectKey(it.key())) {
        reader.objectPath = Join(parentPath, shownName);
        reader.Error("unknown key '" + it.key() + "'");
      }
    }
    GameObject* go = nullptr;
    std::string path;
    if (j.contains("template")) {
      go = BuildInstance(j, parent, parentPath, reader, depth, path);
      if (!go) return nullptr;
    } else {
      std::string name = "GameObject";
      if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
      path = Join(parentPath, name);
      go = MakeObject(name, parent);
      ApplyObjectFields(*go, j, path, reader);
      if (j.contains("components")) BuildComponents(*go, j["components"], path, reader);
    }
    // Runs for instances too, whose listed children are added after those from the template. They
    // go through the instance's own reader, so their references resolve in the surrounding
    // document, not in the template.
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) {
        reader.objectPath = path;
        reader.Error("\"children\" must be a list");
      } else {
        // The result can be ignored: a child that fails has already reported its error, and its
        // siblings are still built. `depth` is passed on unchanged because it grows only when a
        // template is entered.
        for (const Json& c : ch) Build(c, &go->transform(), path, reader, depth);
      }
    }
    return go;
  }

 private:
  static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

  // -- Objects and their own fields -----------------------------------------------------------
  GameObject* MakeObject(const std::string& name, Transform* parent) {
    GameObject* go = detail::EngineAccess::CreateObject(name, scene_);
    // Must come before any component is added; the object stays dormant until Wake, so no
    // component code runs on a half-built hierarchy.
    GameObject::Internal::SetDormant(*go, true);
    if (parent) go->transform().SetParent(parent, false);
    return go;
  }

  // Touches only the keys present, starting each read from the object's current value. That lets
  // the same code fill a new object and adjust a template instance, which keeps the template's
  // value for whatever its entry leaves out.
  void ApplyObjectFields(GameObject& go, const Json& j, const std::string& path, FieldReader& r) {
    r.objectPath = path;
    r.component.clear();
    if (j.contains("name") && j["name"].is_string()) go.setName(j["name"].get<std::string>());
    if (j.contains("tag")) {
      r.field = "tag";
      std::string tag = go.tag();
      FieldTraits<std::string>::read(j["tag"], tag, r);
      go.setTag(tag);
    }
    if (j.contains("layer")) {
      r.field = "layer";
      const Json& l = j["layer"];
      if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
        go.setLayer(l.get<int>());
      } else if (l.is_string()) {
        // With no resolver set, a layer name counts as unknown and is reported; the object keeps
        // the layer it had.
        const int n = LayerResolver() ? LayerResolver()(l.get<std::string>()) : -1;
        if (n < 0) {
          r.Error("unknown layer '" + l.get<std::string>() + "'");
        } else {
          go.setLayer(n);
        }
      } else {
        r.Error("expected a layer number (0-31) or name, got " + l.dump());
      }
    }
    if (j.contains("active")) {
      r.field = "active";
      bool a = go.activeSelf();
      FieldTraits<bool>::read(j["active"], a, r);
      GameObject::Internal::SetActiveSelf(go, a);
    }
    Transform& t = go.transform();
    if (j.contains("position")) {
      r.field = "position";
      Vec3 p = t.localPosition();
      FieldTraits<Vec3>::read(j["position"], p, r);
      t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
      r.field = "rotation";
      Quat q = t.localRotation();
      FieldTraits<Quat>::read(j["rotation"], q, r);
      t.setLocalRotation(q);
    }
    if (j.contains("scale")) {
      r.field = "scale";
      Vec3 s = t.localScale();
      FieldTraits<Vec3>::read(j["scale"], s, r);
      t.setLocalScale(s);
    }
    r.field.clear();
  }

  // Sets fields by name through the registry. With `skipReserved`, "type" and "enabled" are passed
  // over and a "fields" object is read by a second call without it. So a component field that is
  // itself called "type" can be set as "fields": { "type": ... }.
  void ReadFields(Component& c, const TypeInfo& type, const Json& j, FieldReader& r, bool skipReserved) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (skipReserved && (key == "type" || key == "enabled")) continue;
      if (skipReserved && key == "fields") {
        if (!it->is_object()) {
          r.field = "fields";
          r.Error("\"fields\" must be an object");
        } else {
          ReadFields(c, type, *it, r, false);
        }
        continue;
      }
      r.field = key;
      const FieldInfo* f = type.FindField(key);
      if (!f) {
        r.Error("unknown field of " + type.name);
        continue;
      }
      // The void pointer holds the address of the Component part, so that is the type a read
      // function has to cast it back to first.
      f->read(static_cast<void*>(&c), *it, r);
    }
    r.field.clear();
  }

  // -- Components and their fields ------------------------------------------------------------
  void BuildComponents(GameObject& go, const Json& list, const std::string& path, FieldReader& r) {
    r.objectPath = path;
    if (!list.is_array()) return r.Error("\"components\" must be a list");
    for (const Json& cj : list) {
      // Reset for each entry, since the one before leaves its type and field in the reader. A bad
      // entry is reported and skipped; the rest of the list is still added.
      r.objectPath = path;
      r.component.clear();
      r.field.clear();
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        r.Error("a component needs a \"type\" name: " + cj.dump().substr(0, 80));
        continue;
      }
      const std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* type = Registry::Find(typeName);
      if (!type || !type->isComponent) {
        r.Error("unknown component type '" + typeName + "'");
        continue;
      }
      r.component = typeName;
      Component* c = go.AddComponent(*type);
      if (!c) {
        r.Error("cannot add " + typeName);
        continue;
      }
      if (cj.contains("enabled")) {
        bool e = true;
        r.field = "enabled";
        FieldTraits<bool>::read(cj["enabled"], e, r);
        c->setEnabled(e);
      }
      ReadFields(*c, *type, cj, r, true);
    }
    r.component.clear();
  }

  // Builds the template's root with a reader of its own, resolves the references inside it, then
  // lays the instance's own keys and overrides on top with the outer reader. `path` is set before
  // the first return and serves Build for the entry's children.
  GameObject* BuildInstance(const Json& j, Transform* parent, const std::string& parentPath,
                            FieldReader& outer, int depth, std::string& path) {
    const std::string tname = j["template"].is_string() ? j["template"].get<std::string>() : "";
    const std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : tname;
    path = Join(parentPath, name);
    outer.objectPath = path;
    outer.field = "template";
    if (depth >= kMaxTemplateDepth) {
      outer.Error("templates nested deeper than " + std::to_string(kMaxTemplateDepth) +
                  " (does one include itself?)");
      return nullptr;
    }
    std::shared_ptr<Template> t = tname.empty() ? nullptr : Resources::Load<Template>(tname);
    if (!t) {
      outer.Error("no template resource '" + tname + "'");
      return nullptr;
    }
    // References inside the template resolve within the template.
    FieldReader inner;
    inner.file = t->file();
    // The empty parent path makes error paths start at the template's root, matching the file
    // named in `inner`. Using the same builder keeps the object depth counting across the
    // template's edge.
    GameObject* go = Build(t->root(), parent, "", inner, depth + 1);
    if (!go) {
      for (const auto& e : inner.errors()) errors_.push_back(e);
      return nullptr;
    }
    // Has to run before ApplyObjectFields renames the root, because the lookup compares with the
    // root's name from the template. In a template with root "Folk", "Folk" gives the root and
    // "Mouth" its child; after a rename to "Bob" the first would no longer match.
    inner.ResolveDeferred([go](const std::string& p) -> GameObject* {
      if (p.empty() || p == "/") return go;
      if (p == go->name()) return go;
      Transform* found = go->transform().Find(p);
      return found ? &found->gameObject() : nullptr;
    });
    for (const auto& e : inner.errors()) errors_.push_back(e);

    ApplyObjectFields(*go, j, path, outer);
    // Overrides are read with the outer reader, so an object reference in them is a path in the
    // surrounding document, not in the template.
    if (j.contains("overrides")) ApplyOverrides(*go, j["overrides"], path, outer);
    return go;
  }

  // -- Template overrides ---------------------------------------------------------------------
  void ApplyOverrides(GameObject& root, const Json& o, const std::string& path, FieldReader& r) {
    r.objectPath = path;
    r.component.clear();
    r.field = "overrides";
    if (!o.is_object()) return r.Error("\"overrides\" must be an object of child paths");
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& childPath = it.key();
      // Paths are relative to the instance root, so renaming the instance does not affect them.
      // For an instance at "Camp/Folk", the key "Mouth" is reported as "Camp/Folk/Mouth".
      Transform* t = childPath.empty() ? &root.transform() : root.transform().Find(childPath);
      r.objectPath = childPath.empty() ? path : path + "/" + childPath;
      r.field.clear();
      if (!t) {
        r.Error("no child '" + childPath + "' in the template");
        continue;
      }
      if (!it->is_object()) {
        r.Error("expected an object of component types");
        continue;
      }
      for (auto ct = it->begin(); ct != it->end(); ++ct) {
        r.component = ct.key();
        const TypeInfo* type = Registry::Find(ct.key());
        // Overrides change components that exist and never add one. If an object has two of the
        // same type, only the one GetComponent returns can be reached.
        Component* c = type ? t->gameObject().GetComponent(*type) : nullptr;
        if (!c) {
          r.Error(type ? "the object has no " + ct.key() : "unknown component type '" + ct.key() + "'");
          continue;
        }
        if (!ct->is_object()) {
          r.Error("expected an object of field values");
          continue;
        }
        ReadFields(*c, *type, *ct, r, true);
      }
      r.component.clear();
    }
  }

  int scene_;
  std::vector<std::string>& errors_;
  // Kept in the builder rather than passed along, so it spans nested templates; back at 0 after
  // each root.
  int objectDepth_ = 0;
};

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] Scene files: parse, build, wake
// -----------------------------------------------------------------------------------------------

namespace SceneFile {

std::shared_ptr<Json> Parse(std::string_view text, const std::string& file,
                            std::vector<std::string>& errors) {
  std::string error;
  std::optional<Json> doc = JsonText::Parse(text, error);
  if (!doc) {
    errors.push_back(file + ": " + error);
    return nullptr;
  }
  return std::make_shared<Json>(std::move(*doc));
}

// Works in three passes: build all roots, resolve references, wake. A reference may point to a
// root later in the file, so none can be resolved sooner, and waking last means component code
// finds its references already set.
std::vector<GameObject*> Build(const Json& doc, const std::string& file, int sceneHandle,
                               std::vector<std::string>& errors, bool wake) {
  std::vector<GameObject*> roots;
  FieldReader reader;
  reader.file = file;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    errors.push_back(file + ": a scene is an object with an \"objects\" list");
    return roots;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects") errors.push_back(file + ": unknown key '" + it.key() + "'");
  }
  Builder b(sceneHandle, errors);
  for (const Json& o : doc["objects"]) {
    if (GameObject* go = b.Build(o, nullptr, "", reader, 0)) roots.push_back(go);
  }
  // "Folk/Mouth" splits at the first slash into root "Folk" and child path "Mouth"; without a
  // slash the whole text is the root's name. When roots share a name, the search moves on to the
  // next one if the child is not under the first.
  reader.ResolveDeferred([&roots](const std::string& p) -> GameObject* {
    const size_t slash = p.find('/');
    const std::string head = p.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->name() != head) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().Find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  });
  // Copied only after resolving, since unresolved paths are added to the same reader.
  for (const auto& e : reader.errors()) errors.push_back(e);
  if (wake) {
    for (GameObject* r : roots) {
      // Waking one root runs component code that may destroy a later one, so each is checked when
      // its turn comes. The returned list can therefore hold roots that are no longer alive.
      if (r->alive()) GameObject::Internal::Wake(*r);
    }
  }
  return roots;
}

// Names are looked up while objects are built, so the resolver must be set before the first scene
// or template that uses a layer name. An empty function removes it.
void SetLayerResolver(std::function<int(std::string_view)> resolver) {
  LayerResolver() = std::move(resolver);
}

}  // namespace SceneFile

// -----------------------------------------------------------------------------------------------
// [SECTION] Templates
// -----------------------------------------------------------------------------------------------

Template::Template(std::string path, std::string file, std::shared_ptr<const Json> root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}

// Builds a dormant copy; the caller places and wakes it.
static GameObject* BuildDormant(const Template& t, Transform* parent, std::vector<std::string>& errors) {
  Engine& e = Engine::Current();
  const int scene = parent ? parent->gameObject().scene() : e.scenes().activeHandle();
  // Wraps the template in an instance entry, so copies made from code take the same route as those
  // in a scene. The template is looked up again by its path, and the entry has no fields, so this
  // reader has no references to resolve.
  const Json inst = {{"template", t.path()}};
  Builder b(scene, errors);
  FieldReader reader;
  reader.file = t.file();
  GameObject* go = b.Build(inst, parent, "", reader, 0);
  for (const auto& err : reader.errors()) errors.push_back(err);
  return go;
}

// Errors do not mean failure: an object with some bad fields is logged and still returned. Null
// comes back only when the root itself could not be built.
static GameObject* BuildDormantLogged(const Template& t, Transform* parent) {
  std::vector<std::string> errors;
  GameObject* go = BuildDormant(t, parent, errors);
  for (const auto& err : errors) Log::Error(err);
  return go;
}

GameObject* SceneFile::BuildTemplateDormant(const Template& t, std::vector<std::string>& errors) {
  return BuildDormant(t, nullptr, errors);
}

GameObject* Template::Instantiate(Transform* parent) const {
  GameObject* go = BuildDormantLogged(*this, parent);
  if (go) GameObject::Internal::Wake(*go);
  return go;
}

GameObject* Template::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  GameObject* go = BuildDormantLogged(*this, parent);
  if (!go) return nullptr;
  // Placed before the wake, so that component code run by it already finds the object in its final
  // position.
  go->transform().setPosition(position);
  go->transform().setRotation(rotation);
  GameObject::Internal::Wake(*go);
  return go;
}

// Checks only that the text parses. Unknown types, fields or keys come to light when a copy is
// built. A file that cannot be read gives null without a log line here.
std::shared_ptr<Template> ResourceLoader<Template>::Load(const std::filesystem::path& file,
                                                         std::string_view resourcePath) {
  auto text = ReadFileText(file);
  if (!text) return nullptr;
  std::vector<std::string> errors;
  auto doc = SceneFile::Parse(*text, file.string(), errors);
  for (const auto& e : errors) Log::Error(e);
  if (!doc) return nullptr;
  // The resource path is kept because BuildDormant loads the template by it; the file path serves
  // error messages.
  return std::make_shared<Template>(std::string(resourcePath), file.string(), std::move(doc));
}

}  // namespace fh
