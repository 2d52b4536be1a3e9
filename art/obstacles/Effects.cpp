// The particle effects of the power-ups: the grenade's explosion (a fiery burst turning to
// smoke, played at scale 2.0) and the gun's shot (a quick spray of sparks at the hit). Their
// textures are white so the effects' colour keys tint them. Both move with their node
// (positionType 2) because the game scrolls the effect with the road.
#include "obstacles/ObstacleArt.h"

#include "core/Draw.h"

#include <cmath>

namespace art::obstacles {

namespace {

// A round puff of fire or smoke: solid in the middle with a soft rim, a little darker low on
// the right so the puffs look round when the colour keys tint them.
Picture puff() {
    Picture pic(64, 64);
    cairo_t* cr = pic.cr();
    cairo_pattern_t* body = cairo_pattern_create_radial(26, 24, 2, 32, 32, 31);
    cairo_pattern_add_color_stop_rgba(body, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.6, 0.9, 0.9, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.82, 0.78, 0.78, 0.78, 0.85);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.7, 0.7, 0.7, 0);
    cairo_set_source(cr, body);
    cairo_arc(cr, 32, 32, 31, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    return pic;
}

// A small white spark: a glowing dot with a cross of rays.
Picture spark() {
    Picture pic(32, 32);
    cairo_t* cr = pic.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 16, 16, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 16, 16);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, -15, 0);
        cairo_curve_to(cr, -3, -1.5, 3, -1.5, 15, 0);
        cairo_curve_to(cr, 3, 1.5, -3, 1.5, -15, 0);
        cairo_close_path(cr);
        setColour(cr, Rgb::hex(0xffffff, 0.9));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return pic;
}

void colour(PlistDict& d, const char* prefix, double r, double g, double b, double a) {
    std::string p = prefix;
    d.real(p + "Red", r).real(p + "Green", g).real(p + "Blue", b).real(p + "Alpha", a);
}

PlistDict explosion() {
    PlistDict d;
    d.string("configName", "Explosioneffect");
    d.integer("maxParticles", 110);
    d.real("duration", 0.4);
    d.real("emissionRate", 260);
    d.real("particleLifespan", 0.6).real("particleLifespanVariance", 0.2);
    d.real("speed", 170).real("speedVariance", 80);
    d.real("angle", 90).real("angleVariance", 180);
    // Hot air rises: the burst spreads, then the smoke drifts up.
    d.real("gravityx", 0).real("gravityy", 180);
    d.real("radialAcceleration", -60).real("radialAccelVariance", 30);
    d.real("tangentialAcceleration", 0).real("tangentialAccelVariance", 30);
    d.real("startParticleSize", 40).real("startParticleSizeVariance", 14);
    d.real("finishParticleSize", 72).real("finishParticleSizeVariance", 20);
    d.real("rotationStart", 0).real("rotationStartVariance", 180);
    d.real("rotationEnd", 90).real("rotationEndVariance", 90);
    colour(d, "startColor", 1.0, 0.66, 0.16, 1.0);
    colour(d, "startColorVariance", 0.0, 0.26, 0.14, 0.0);
    colour(d, "finishColor", 0.28, 0.24, 0.24, 0.0);
    colour(d, "finishColorVariance", 0.08, 0.08, 0.08, 0.0);
    d.real("sourcePositionx", 0).real("sourcePositiony", 0);
    d.real("sourcePositionVariancex", 18).real("sourcePositionVariancey", 14);
    d.integer("emitterType", 0);
    d.integer("positionType", 2);
    d.integer("blendFuncSource", 770).integer("blendFuncDestination", 771);
    d.string("textureFileName", "explosion_particle.png");
    return d;
}

PlistDict gunshot() {
    PlistDict d;
    d.string("configName", "gunshot");
    d.integer("maxParticles", 48);
    d.real("duration", 0.12);
    d.real("emissionRate", 400);
    d.real("particleLifespan", 0.28).real("particleLifespanVariance", 0.08);
    d.real("speed", 420).real("speedVariance", 160);
    d.real("angle", 90).real("angleVariance", 180);
    d.real("gravityx", 0).real("gravityy", -700);
    d.real("radialAcceleration", -300).real("radialAccelVariance", 0);
    d.real("tangentialAcceleration", 0).real("tangentialAccelVariance", 0);
    d.real("startParticleSize", 26).real("startParticleSizeVariance", 8);
    d.real("finishParticleSize", 6).real("finishParticleSizeVariance", 2);
    d.real("rotationStart", 0).real("rotationStartVariance", 45);
    d.real("rotationEnd", 0).real("rotationEndVariance", 45);
    colour(d, "startColor", 1.0, 0.95, 0.6, 1.0);
    colour(d, "startColorVariance", 0.0, 0.05, 0.2, 0.0);
    colour(d, "finishColor", 1.0, 0.45, 0.1, 0.0);
    colour(d, "finishColorVariance", 0.0, 0.1, 0.05, 0.0);
    d.real("sourcePositionx", 0).real("sourcePositiony", 0);
    d.real("sourcePositionVariancex", 6).real("sourcePositionVariancey", 6);
    d.integer("emitterType", 0);
    d.integer("positionType", 2);
    // Additive: sparks are light.
    d.integer("blendFuncSource", 770).integer("blendFuncDestination", 1);
    d.string("textureFileName", "gunshot_spark.png");
    return d;
}

} // namespace

void makeEffects(Output& out) {
    // The textures are pictures (scene3); an effect finds them through the file search.
    out.particle("Explosioneffect.plist", explosion());
    out.particle("gunshot.plist", gunshot());
    out.png("explosion_particle.png", puff());
    out.png("gunshot_spark.png", spark());
}

} // namespace art::obstacles
