#pragma once
// Objects that live for the whole run, made by whichever scene comes first:
// the service facade and the sound manager (the first one wins). Under
// `parent` when given (the splash's ad parent, which it keeps itself), else
// as a root object kept across scene loads.
namespace bw {
class Engine;
class Transform;
}  // namespace bw

void BuildPersistentServices(bw::Engine& e, bw::Transform* parent = nullptr);
