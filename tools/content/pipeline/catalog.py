"""What the game contains: locations, their animals, and the emoji each picture is drawn from.

Every animal names its emoji (a full-body picture), the kind of cartoon call it makes (see
calls.py) and the style of its movements (see animals.py). The words spoken for its name are in
each language's file (languages/<code>.json).
"""

# id, emoji code, call kind, motion style
ANIMALS = {
    # Farm
    "Cow": ("1f404", "moo", "ground"),
    "Pig": ("1f416", "oink", "ground"),
    "Sheep": ("1f411", "baa", "ground"),
    "Horse": ("1f40e", "neigh", "ground"),
    "Rooster": ("1f413", "crow", "bird"),
    "Duck": ("1f986", "quack", "bird"),
    "Goat": ("1f410", "bleat", "ground"),
    "Rabbit": ("1f407", "squeak", "hopper"),
    # Garden
    "Bee": ("1f41d", "buzz", "flyer"),
    "Butterfly": ("1f98b", "flutter", "flyer"),
    "Ladybug": ("1f41e", "chirp", "ground"),
    "Snail": ("1f40c", "slide", "slow"),
    "Caterpillar": ("1f41b", "wiggle", "slow"),
    "Cricket": ("1f997", "chirr", "hopper"),
    "Cardinal": ("1f426", "tweet", "bird"),
    # Forest
    "Owl": ("1f989", "hoot", "bird"),
    "Hedgehog": ("1f994", "sniff", "ground"),
    "Squirrel": ("1f43f", "squeak", "hopper"),
    "Badger": ("1f9a1", "sniff", "ground"),
    "Skunk": ("1f9a8", "sniff", "ground"),
    "Beaver": ("1f9ab", "squeak", "ground"),
    # Savanna
    "Elephant": ("1f418", "trumpet", "heavy"),
    "Giraffe": ("1f992", "hum", "ground"),
    "Hippo": ("1f99b", "grunt", "heavy"),
    "Leopard": ("1f406", "roar", "ground"),
    "Camel": ("1f42b", "groan", "heavy"),
    "Flamingo": ("1f9a9", "honk", "bird"),
    # Jungle
    "Monkey": ("1f412", "ooh", "hopper"),
    "Tiger": ("1f405", "roar", "ground"),
    "Orangutan": ("1f9a7", "ooh", "heavy"),
    "Sloth": ("1f9a5", "yawn", "slow"),
    "Parrot": ("1f99c", "squawk", "bird"),
    "Snake": ("1f40d", "hiss", "slow"),
    "Crocodile": ("1f40a", "snap", "heavy"),
    # Sea
    "Whale": ("1f40b", "whale", "swimmer"),
    "Dolphin": ("1f42c", "click", "swimmer"),
    "TropicalFish": ("1f420", "blub", "swimmer"),
    "Blowfish": ("1f421", "blub", "swimmer"),
    "Octopus": ("1f419", "blub", "swimmer"),
    "Crab": ("1f980", "snap", "ground"),
    "Turtle": ("1f422", "blub", "slow"),
    "Seal": ("1f9ad", "arf", "ground"),
    # Dino valley
    "Sauropod": ("1f995", "rumble", "heavy"),
    "TRex": ("1f996", "roar", "heavy"),
    "Mammoth": ("1f9a3", "trumpet", "heavy"),
    "Dodo": ("1f9a4", "honk", "bird"),
    "Dragon": ("1f409", "roar", "flyer"),
}

# MapId, display name, animals in play order, theme (see scenery.py), landmark emoji,
# landmark centre on the 1920x1080 map (y up)
LOCATIONS = [
    ("Map_Home", "Farm", ["Cow", "Pig", "Sheep", "Horse", "Rooster", "Duck", "Goat", "Rabbit"],
     "farm", "1f3e1", (260, 300)),
    ("Map_Garden", "Garden", ["Bee", "Butterfly", "Ladybug", "Snail", "Caterpillar", "Cricket", "Cardinal"],
     "garden", "1f33b", (720, 240)),
    ("Map_Forest", "Forest", ["Owl", "Hedgehog", "Squirrel", "Badger", "Skunk", "Beaver"],
     "forest", "1f332", (1180, 330)),
    ("Map_Savanna", "Savanna", ["Elephant", "Giraffe", "Hippo", "Leopard", "Camel", "Flamingo"],
     "savanna", "1f6d6", (1650, 380)),
    ("Map_Jungle", "Jungle", ["Monkey", "Tiger", "Orangutan", "Sloth", "Parrot", "Snake", "Crocodile"],
     "jungle", "1f334", (1480, 760)),
    ("Map_Sea", "Sea", ["Whale", "Dolphin", "TropicalFish", "Blowfish", "Octopus", "Crab", "Turtle", "Seal"],
     "sea", "1f3dd", (930, 820)),
    ("Map_Dino", "Dino Valley", ["Sauropod", "TRex", "Mammoth", "Dodo", "Dragon"],
     "dino", "1f30b", (380, 790)),
]

# How far below its landmark the player figure stands on the map.
STAND_OFFSET = 125

EMOJI = {
    "dog": "1f415",
    "cat": "1f408",
    "clap": "1f44f",
    "tap": "1f446",
    "lock": "1f512",
    "dog_face": "1f436",
}
