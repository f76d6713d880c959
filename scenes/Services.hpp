#pragma once
// Objects that live for the whole run, made by whichever scene comes first:
// the service facade with the platform services' objects under it, the ad
// framework and the sound manager (the first one wins).
namespace bw {
class Engine;
}

void BuildPersistentServices(bw::Engine& e);
