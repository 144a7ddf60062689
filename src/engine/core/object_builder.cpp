/*
 * Turns stored descriptions into staged object trees in two phases. Build creates objects and
 * assigns fields, while references met on the way are queued, since their targets may not be built
 * yet. Finish then looks up each queued reference among copied handles, ids and paths and binds
 * it. Errors from both phases gather in one list, and only a Finish without errors keeps the
 * objects; otherwise the destructor discards them. For a copy, the handles must be mapped between
 * Build and Finish.
 */
#include "engine/core/object_builder.h"

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {

ObjectBuilder::ObjectBuilder(World& world, TemplateLookup templates)
    : world_(world), templates_(std::move(templates)) {}

ObjectBuilder::~ObjectBuilder() {
  // Built but never finished (an error on the way): nothing of it may stay behind.
  if (!finished_)
    for (SceneObject* r : roots_) world_.DiscardStaged(r);
}

std::string ObjectBuilder::Place(const std::string& file, const std::string& where) const {
  std::string p = file.empty() ? std::string("<built in code>") : file;
  return p + ": " + (where.empty() ? std::string("/") : where);
}

SceneObject* ObjectBuilder::Build(const ObjectDesc& desc) {
  SceneObject* root = BuildTree(desc, nullptr, nullptr);
  roots_.push_back(root);
  return root;
}

// The scope is the object from which relative paths are searched. It is the root of the tree until
// a description marked scopeRoot is met, which then becomes the scope for itself and everything
// below it.
SceneObject* ObjectBuilder::BuildTree(const ObjectDesc& desc, SceneObject* parent,
                                      SceneObject* scope) {
  SceneObject* o = world_.CreateStaged(desc.name);
  if (!scope || desc.scopeRoot) scope = o;
  if (parent) world_.SetParent(*o, parent, false);
  o->SetTag(desc.tag);
  o->SetLayer(desc.layer);
  o->SetActive(desc.active);
  o->transform().SetLocalPosition(desc.position);
  o->transform().SetLocalRotation(desc.rotation);
  o->transform().SetLocalScale(desc.scale);
  // Ids are shared by all objects and components of this builder; a repeated id silently points to
  // the one built last.
  if (!desc.id.empty()) ids_[desc.id] = o;
  for (const ComponentDesc& cd : desc.components) {
    Component* c = o->AddComponent(*cd.type);
    if (!c) {
      // Building goes on after a failure so that later errors are counted too; the recorded error
      // still makes Finish fail.
      errors_.push_back(Place(desc.file, cd.where) + ": " + cd.type->name + " cannot be added");
      continue;
    }
    if (!cd.enabled) c->SetEnabled(false);
    if (!cd.id.empty()) ids_[cd.id] = c;
    for (const FieldSetting& fs : cd.fields) {
      // assign may call DeferReference, which stores these three members with the reference, so
      // they must be set before each field. A field from another file, such as an override, is
      // reported under that file.
      file_ = fs.file.empty() ? desc.file : fs.file;
      where_ = fs.where;
      scope_ = scope;
      if (auto e = fs.field->assign(*c, fs.value, *this))
        errors_.push_back(Place(file_, fs.where) + ": " + cd.type->name + "." + fs.field->name +
                          ": " + *e);
    }
  }
  for (const ObjectDesc& child : desc.children) BuildTree(child, o, scope);
  return o;
}

void ObjectBuilder::DeferReference(const Value& reference, Bind bind) {
  pending_.push_back(Pending{reference, std::move(bind), file_, where_, scope_});
}

Object* ObjectBuilder::Lookup(const Value& reference, SceneObject* scope,
                              std::string& error) const {
  if (auto* h = std::get_if<Handle>(&reference.v)) {
    // The map is keyed by index alone, so the whole handle is compared as well: an older handle
    // with a reused index must not match. A handle outside the copied tree is not in the map and
    // resolves to the live object itself.
    auto it = remap_.find(h->index);
    if (it != remap_.end() && it->second.first == *h) return it->second.second;
    if (Object* o = Object::Resolve(*h)) return o;
    error = "the object referred to no longer exists";
    return nullptr;
  }
  const std::string* text = reference.string();
  std::string id;
  if (const Value* idv = reference.Find("id"); idv && idv->string()) id = *idv->string();
  // "#radar" and {"id": "radar"} both give the id "radar". A lone "#" leaves the id empty and is
  // treated as a path.
  if (text && !text->empty() && (*text)[0] == '#') id = text->substr(1);
  if (!id.empty()) {
    auto it = ids_.find(id);
    if (it != ids_.end()) return it->second;
    error = "no object or component has the id \"" + id + "\"";
    return nullptr;
  }
  if (!text) {
    error = "a reference is a path string or {\"id\": ...}, not " + reference.KindName();
    return nullptr;
  }
  const std::string& path = *text;
  // Inside the object being built first, then from the roots built alongside it.
  if (scope)
    if (SceneObject* o =
            scope->transform().Find(path == "." ? std::string_view() : std::string_view(path)))
      return o;
  // "UI Root/Camera/Pause" splits into the root name "UI Root" and the rest "Camera/Pause";
  // without a slash the whole path is the root name. If several roots share the name, the search
  // goes on until one contains the rest.
  const size_t slash = path.find('/');
  const std::string_view first = std::string_view(path).substr(0, slash);
  const std::string_view rest =
      slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
  for (SceneObject* r : roots_)
    if (r->name() == first)
      if (SceneObject* o = r->transform().Find(rest)) return o;
  error = "no object at the path \"" + path + "\"";
  return nullptr;
}

std::optional<std::string> ObjectBuilder::Finish() {
  // A reference that fails does not stop the others, so every bad one is counted. Three errors
  // come back as the first text followed by "(and 2 more)".
  for (Pending& p : pending_) {
    std::string error;
    Object* o = Lookup(p.reference, p.scope, error);
    if (!o) {
      errors_.push_back(Place(p.file, p.where) + ": " + error);
      continue;
    }
    if (auto e = p.bind(o)) errors_.push_back(Place(p.file, p.where) + ": " + *e);
  }
  pending_.clear();
  if (!errors_.empty()) {
    std::string all = errors_.front();
    if (errors_.size() > 1) all += " (and " + std::to_string(errors_.size() - 1) + " more)";
    return all;
  }
  // From here on the destructor leaves the roots alone, and placing them is up to the caller.
  finished_ = true;
  return std::nullopt;
}

// Unlike an object reference, a template is looked up at once, because it doesn't depend on what
// is being built.
std::optional<std::string> ObjectBuilder::ResolveTemplate(const Value& reference, Template& out) {
  const std::string* name = reference.string();
  if (!name) return "expected a template name, got " + reference.KindName();
  if (!templates_) return "no templates are available here";
  std::string error;
  auto t = templates_(*name, error);
  if (!t) return error.empty() ? "no template named \"" + *name + "\"" : error;
  out = *t;
  return std::nullopt;
}

// Components and children are listed in the original's order, which Instantiate relies on to pair
// each part with its copy. Ids and file names stay empty, so errors in a copy are reported as
// built in code.
ObjectDesc DescribeObject(const SceneObject& object) {
  ObjectDesc d;
  d.name = object.name();
  d.tag = object.tag();
  d.layer = object.layer();
  d.active = object.activeSelf();
  d.position = object.transform().localPosition();
  d.rotation = object.transform().localRotation();
  d.scale = object.transform().localScale();
  for (Component* c : object.components()) {
    ComponentDesc cd;
    cd.type = &c->type();
    cd.enabled = c->enabled();
    for (const FieldDesc& f : c->type().fields) cd.fields.push_back({&f, f.read(*c), "/" + f.name});
    d.components.push_back(std::move(cd));
  }
  for (SceneObject* child : object.transform().children())
    d.children.push_back(DescribeObject(*child));
  return d;
}

}  // namespace sky
