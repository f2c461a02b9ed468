#pragma once
// Binds a puzzle's pieces, the scene objects it moves, by name once when it starts. A name
// matches an object whose image path holds it, ignoring case, where it is not followed by a
// digit ("chain1" never binds "chain10"), and a hot spot labelled with it; the first match in
// scene order wins. A missing piece is a content error: each one is reported once, and a
// controller that lacks a piece stays inert instead of reaching for it.

#include <string>
#include <vector>

class CGameObject;
class CScene;

// True when the image path holds the name as a whole name (not followed by a digit).
bool HoldsPieceName(const char* path, const char* name);
// The first object of the scene whose image path holds the name, or hot spot with that label.
CGameObject* FindPiece(CScene* scene, const char* name);

class CPieceBinder {
public:
    // The key names the controller in reports.
    CPieceBinder(CScene* scene, const char* key);

    CGameObject* Bind(const char* name);
    // Every name of a series: the format holds one %d, numbered from first; pieces has room
    // for count. False when one was missing (its place holds null).
    bool BindSeries(const char* format, int first, int count, CGameObject** pieces);
    // A hot spot (or any object) whose label equals the text, ignoring case.
    CGameObject* BindLabel(const char* label);
    // The object whose image file name, without its folder, equals the text ignoring case.
    CGameObject* BindFile(const char* fileName);

    // True while every piece asked for was found.
    bool AllFound() const { return m_missing.empty(); }
    const std::vector<std::string>& Missing() const { return m_missing; }

private:
    CGameObject* Found(CGameObject* piece, const char* name);

    CScene* m_scene;
    std::string m_key;
    std::vector<std::string> m_missing;
};
