/*
 * Hands out one shared DialogPrompts object, made on first use.
 */
#include "refractionprompts.h"

UserPrompts& defaultRefractionPrompts()
{
    static DialogPrompts<UserPrompts> prompts;
    return prompts;
}
