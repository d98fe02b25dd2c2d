"""What the game contains: locations, their animals, and the emoji each picture is drawn from.

Every animal names its emoji (a full-body picture), the words spoken for its name, the kind of
cartoon call it makes (see calls.py) and the style of its movements (see animals.py).
"""

# id, emoji code, spoken name, call kind, motion style
ANIMALS = {
    # Farm
    "Cow": ("1f404", "Cow", "moo", "ground"),
    "Pig": ("1f416", "Pig", "oink", "ground"),
    "Sheep": ("1f411", "Sheep", "baa", "ground"),
    "Horse": ("1f40e", "Horse", "neigh", "ground"),
    "Rooster": ("1f413", "Rooster", "crow", "bird"),
    "Duck": ("1f986", "Duck", "quack", "bird"),
    "Goat": ("1f410", "Goat", "bleat", "ground"),
    "Rabbit": ("1f407", "Rabbit", "squeak", "hopper"),
    # Garden
    "Bee": ("1f41d", "Bee", "buzz", "flyer"),
    "Butterfly": ("1f98b", "Butterfly", "flutter", "flyer"),
    "Ladybug": ("1f41e", "Ladybug", "chirp", "ground"),
    "Snail": ("1f40c", "Snail", "slide", "slow"),
    "Caterpillar": ("1f41b", "Caterpillar", "wiggle", "slow"),
    "Cricket": ("1f997", "Cricket", "chirr", "hopper"),
    "Cardinal": ("1f426", "Bird", "tweet", "bird"),
    # Forest
    "Owl": ("1f989", "Owl", "hoot", "bird"),
    "Hedgehog": ("1f994", "Hedgehog", "sniff", "ground"),
    "Squirrel": ("1f43f", "Squirrel", "squeak", "hopper"),
    "Badger": ("1f9a1", "Badger", "sniff", "ground"),
    "Skunk": ("1f9a8", "Skunk", "sniff", "ground"),
    "Beaver": ("1f9ab", "Beaver", "squeak", "ground"),
    # Savanna
    "Elephant": ("1f418", "Elephant", "trumpet", "heavy"),
    "Giraffe": ("1f992", "Giraffe", "hum", "ground"),
    "Hippo": ("1f99b", "Hippo", "grunt", "heavy"),
    "Leopard": ("1f406", "Leopard", "roar", "ground"),
    "Camel": ("1f42b", "Camel", "groan", "heavy"),
    "Flamingo": ("1f9a9", "Flamingo", "honk", "bird"),
    # Jungle
    "Monkey": ("1f412", "Monkey", "ooh", "hopper"),
    "Tiger": ("1f405", "Tiger", "roar", "ground"),
    "Orangutan": ("1f9a7", "Orangutan", "ooh", "heavy"),
    "Sloth": ("1f9a5", "Sloth", "yawn", "slow"),
    "Parrot": ("1f99c", "Parrot", "squawk", "bird"),
    "Snake": ("1f40d", "Snake", "hiss", "slow"),
    "Crocodile": ("1f40a", "Crocodile", "snap", "heavy"),
    # Sea
    "Whale": ("1f40b", "Whale", "whale", "swimmer"),
    "Dolphin": ("1f42c", "Dolphin", "click", "swimmer"),
    "TropicalFish": ("1f420", "Fish", "blub", "swimmer"),
    "Blowfish": ("1f421", "Blowfish", "blub", "swimmer"),
    "Octopus": ("1f419", "Octopus", "blub", "swimmer"),
    "Crab": ("1f980", "Crab", "snap", "ground"),
    "Turtle": ("1f422", "Turtle", "blub", "slow"),
    "Seal": ("1f9ad", "Seal", "arf", "ground"),
    # Dino valley
    "Sauropod": ("1f995", "Dinosaur", "rumble", "heavy"),
    "TRex": ("1f996", "T Rex", "roar", "heavy"),
    "Mammoth": ("1f9a3", "Mammoth", "trumpet", "heavy"),
    "Dodo": ("1f9a4", "Dodo", "honk", "bird"),
    "Dragon": ("1f409", "Dragon", "roar", "flyer"),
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
