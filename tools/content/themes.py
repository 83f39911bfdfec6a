"""The shipped levels: for each, how its scene is painted, what is hidden in it and what clutter
surrounds the hidden items."""
from levels import CategorySpec, LevelSpec

# --- Home -------------------------------------------------------------------------------------


def paint_kitchen(s):
    s.wall("tiles", "#eaf6f6", "#b9dcdc", 700)
    s.floor("checker", "#f2e4c6", "#b9835a", 700)
    s.window(560, 90, 320, 230, curtains="#e86a6a")
    s.shelf(60, 210, 420)
    s.shelf(60, 380, 420)
    s.shelf(960, 210, 420)
    s.shelf(960, 380, 420)
    s.counter(40, 560, 1360, 140, "#dedede", "#5aa0a8", doors=8)
    s.table(420, 760, 600, 150, "#b07a45", cloth="#e86a6a")
    s.wall_area(560, 360, 880, 540, sizes=(60, 90))
    s.area(40, 800, 400, 950, sizes=(64, 104))
    s.area(1040, 800, 1420, 950, sizes=(64, 104))
    s.prop("potted-plant", 1330, 548, 150)


def paint_living_room(s):
    s.wall("stripes", "#f6e7c9", "#ecd3a4", 660, accent="#c9a06a")
    s.floor("wood", "#b9804d", "#a56f40", 660)
    s.window(980, 80, 300, 250, curtains="#4f7fbf")
    s.frame(120, 90, 230, 170, icon="sunrise-over-mountains")
    s.frame(420, 120, 150, 130, icon="sailboat")
    s.bookcase(620, 120, 300, 520, "#8a5a33", shelves=3)
    s.prop("couch-and-lamp", 300, 690, 430)
    s.rug(760, 830, 520, 110, "#c0504d", "#7d2e2c")
    s.table(1030, 560, 330, 90, "#7a4b2a")
    s.shelf(90, 330, 420)
    s.area(140, 540, 470, 640, sizes=(70, 100), tilt=20)
    s.area(560, 700, 1000, 800, sizes=(70, 104), tilt=35)
    s.wall_area(1000, 380, 1400, 520, sizes=(60, 90))
    s.area(20, 720, 300, 940, sizes=(64, 104))
    s.area(1240, 700, 1430, 940, sizes=(64, 104))




def paint_bedroom(s):
    s.wall("dots", "#e9e1f7", "#d3c4f0", 650)
    s.floor("carpet", "#9fb7d9", "#86a0c7", 650)
    s.window(560, 70, 300, 230, curtains="#f2a6c8", night=True)
    s.prop("bed", 420, 760, 520)
    s.cabinet(980, 430, 380, 220, "#e6b980", doors=3)
    s.shelf(980, 250, 400, color="#c98f5a")
    s.shelf(70, 200, 380, color="#c98f5a")
    s.table(40, 520, 170, 130, "#c98f5a")
    s.frame(1160, 60, 170, 140, icon="crescent-moon")
    s.area(180, 470, 660, 600, sizes=(66, 100), tilt=30)
    s.area(700, 690, 1420, 800, sizes=(70, 104), tilt=40)
    s.area(0, 800, 1440, 950, sizes=(64, 104), tilt=40)
    s.wall_area(560, 330, 900, 440, sizes=(60, 84))


def paint_bathroom(s):
    s.wall("tiles", "#dff1fb", "#9ccbe3", 640)
    s.floor("checker", "#ffffff", "#7fb2cc", 640)
    s.prop("bathtub", 1080, 800, 520)
    s.prop("toilet", 620, 760, 250)
    s.frame(540, 80, 200, 240, color="#d9d9d9", inner="#cfe9f5")
    s.shelf(80, 190, 360, color="#e8e8e8")
    s.shelf(80, 360, 360, color="#e8e8e8")
    s.shelf(860, 180, 480, color="#e8e8e8")
    s.cabinet(60, 500, 400, 140, "#f2f2f2", doors=2)
    s.shelf(860, 350, 480, color="#e8e8e8")
    s.area(800, 520, 1400, 610, sizes=(66, 96), tilt=25)
    s.area(0, 660, 1440, 810, sizes=(66, 100), tilt=40)
    s.area(20, 810, 520, 940, sizes=(64, 100), tilt=40)
    s.area(760, 820, 1420, 950, sizes=(64, 100), tilt=40)
    s.wall_area(860, 400, 1380, 480, sizes=(60, 84))


def paint_attic(s):
    s.wall("planks", "#b98a5c", "#8a5f38", 700)
    s.add('<path d="M0 0 L300 0 L0 300 Z" fill="#5c3b20"/><path d="M1440 0 L1140 0 L1440 300 Z" fill="#5c3b20"/>')
    s.floor("wood", "#8d6239", "#7a5330", 700)
    s.window(640, 60, 170, 170, sky=("#f7b267", "#ffe3a3"), frame="#6b4423")
    s.bookcase(60, 260, 330, 440, "#6b4423", shelves=3)
    s.prop("treasure-chest", 600, 700, 240)
    s.prop("framed-picture", 1000, 420, 160)
    s.crate(820, 540, 200, 160)
    s.crate(1060, 500, 340, 200, color="#b07a45")
    s.table(460, 500, 250, 200, "#6b4423")
    s.area(420, 720, 1420, 810, sizes=(70, 104), tilt=40)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=40)
    s.wall_area(420, 250, 1000, 420, sizes=(60, 90))
    s.wall_area(1040, 200, 1400, 460, sizes=(60, 90))
    s.light = (255, 228, 190)


def paint_library(s):
    s.wall("damask", "#6e2f2f", "#843b3b", 700)
    s.floor("carpet", "#2f4f3a", "#3b6149", 700)
    s.bookcase(30, 60, 420, 640, "#5a3820", shelves=4)
    s.bookcase(990, 60, 420, 640, "#5a3820", shelves=4)
    s.window(560, 80, 320, 260, sky=("#23395b", "#516b9a"), frame="#5a3820", night=True)
    s.table(480, 560, 480, 140, "#7a4b2a")
    s.prop("globe-showing-americas", 560, 556, 120)
    s.area(470, 380, 970, 520, sizes=(64, 96), tilt=20)
    s.area(450, 720, 990, 810, sizes=(66, 100), tilt=35)
    s.area(0, 800, 1440, 950, sizes=(64, 104), tilt=40)


def paint_workshop(s):
    s.wall("brick", "#b5644a", "#7d3f2c", 650)
    s.floor("stone", "#9a9a9a", "#707070", 650)
    s.rect(120, 70, 560, 300, "#c8a36b", 8, 'stroke="#8a6a3a" stroke-width="8"')
    for i in range(7):
        for j in range(4):
            s.add(f'<circle cx="{160 + i * 80}" cy="{110 + j * 70}" r="5" fill="#6b4f2a"/>')
    s.wall_area(130, 80, 670, 360, sizes=(64, 96))
    s.shelf(760, 150, 620, color="#7a7a7a")
    s.shelf(760, 330, 620, color="#7a7a7a")
    s.table(60, 520, 1320, 130, "#a0703f")
    s.prop("ladder", 1330, 520, 300)
    s.area(0, 700, 1440, 810, sizes=(70, 104), tilt=45)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=45)
    s.light = (245, 240, 235)


def paint_toy_room(s):
    s.wall("stripes", "#cfeeff", "#b5e3ff", 620, accent="#ffd966")
    s.floor("wood", "#e8b77a", "#d9a566", 620)
    s.window(1000, 70, 300, 220, curtains="#ffd23f")
    s.shelf(60, 180, 460, color="#ff8c69")
    s.shelf(60, 360, 460, color="#7bc96f")
    s.shelf(620, 300, 320, color="#6fa8dc")
    s.cabinet(980, 420, 400, 200, "#ff9f43", doors=3)
    s.rug(700, 800, 600, 130, "#ffd966", "#f6b93b", sizes=(70, 104), tilt=45)
    s.area(0, 640, 1440, 760, sizes=(70, 104), tilt=45)
    s.area(0, 850, 1440, 950, sizes=(64, 100), tilt=45)
    s.wall_area(560, 80, 940, 250, sizes=(60, 90))


def paint_music_room(s):
    s.wall("damask", "#2f3b6e", "#3a4a85", 640)
    s.floor("wood", "#7a4b2a", "#8a5a33", 640)
    s.prop("musical-keyboard", 340, 560, 380)
    s.window(600, 70, 260, 240, sky=("#ffcf91", "#ffe9c7"), curtains="#b83b5e", frame="#d9c7a3")
    s.shelf(80, 190, 420, color="#b08a5a")
    s.shelf(960, 190, 420, color="#b08a5a")
    s.shelf(960, 370, 420, color="#b08a5a")
    s.table(560, 540, 340, 100, "#5a3820")
    s.area(560, 360, 900, 500, sizes=(66, 100), tilt=25)
    s.area(0, 660, 1440, 810, sizes=(70, 108), tilt=40)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=40)
    s.wall_area(960, 420, 1400, 560, sizes=(60, 86))
    s.light = (255, 236, 214)


HOME = CategorySpec("0_Home", "home", "Home Sweet Home")
HOME.levels = [
    LevelSpec("kitchen", "Kitchen", paint_kitchen,
              items=[("teapot", "Teapot"), ("cooking", "Frying Pan"), ("kitchen-knife", "Knife"), ("spoon", "Spoon"),
                     ("bread", "Bread"), ("cheese-wedge", "Cheese"), ("takeout-box", "Takeout Box"), ("banana", "Banana"),
                     ("egg", "Egg"), ("honey-pot", "Honey Pot"), ("salt", "Salt"), ("glass-of-milk", "Milk"),
                     ("hot-beverage", "Hot Drink"), ("broccoli", "Broccoli"), ("carrot", "Carrot"), ("croissant", "Croissant")],
              decoys=["bowl-with-spoon", "teacup-without-handle", "chopsticks", "baguette-bread", "cookie", "doughnut",
                      "lemon", "tomato", "onion", "garlic", "potato", "canned-food", "pot-of-food", "sponge",
                      "jar", "roll-of-paper", "bucket", "cucumber", "eggplant", "bell-pepper", "pear", "green-apple",
                      "tangerine", "cup-with-straw", "beverage-box", "baby-bottle", "wine-glass", "pie", "butter",
                      "leafy-green", "hot-pepper", "ginger-root", "mango", "pineapple", "grapes"],
              light=(255, 248, 236)),
    LevelSpec("living_room", "Living Room", paint_living_room,
              items=[("alarm-clock", "Alarm Clock"), ("teddy-bear", "Teddy Bear"), ("radio", "Radio"),
                     ("newspaper", "Newspaper"), ("glasses", "Glasses"), ("candle", "Candle"), ("amphora", "Vase"),
                     ("guitar", "Guitar"), ("flat-shoe", "Flat Shoe"), ("closed-umbrella", "Umbrella"), ("key", "Key"),
                     ("camera", "Camera"), ("telephone", "Telephone"), ("video-game", "Game Pad"), ("yarn", "Yarn"),
                     ("pizza", "Pizza")],
              decoys=["books", "blue-book", "green-book", "orange-book", "closed-book", "potted-plant", "framed-picture",
                      "mantelpiece-clock", "light-bulb", "cat", "dog", "popcorn", "soft-ice-cream", "tumbler-glass",
                      "chocolate-bar", "cookie", "television", "joystick", "musical-note", "trophy", "bouquet", "tulip",
                      "ribbon", "wrapped-gift", "balloon", "socks", "billed-cap", "handbag", "laptop", "headphone",
                      "crystal-ball", "game-die", "puzzle-piece", "chess-pawn", "thread"],
              light=(255, 240, 220)),
    LevelSpec("bedroom", "Bedroom", paint_bedroom,
              items=[("socks", "Socks"), ("t-shirt", "T-Shirt"), ("dress", "Dress"), ("necktie", "Necktie"),
                     ("top-hat", "Top Hat"), ("ring", "Ring"), ("lipstick", "Lipstick"), ("handbag", "Handbag"),
                     ("sunglasses", "Sunglasses"), ("scarf", "Scarf"), ("gloves", "Gloves"), ("running-shoe", "Sneaker"),
                     ("jeans", "Jeans"), ("crown", "Crown"), ("alarm-clock", "Alarm Clock"), ("coin", "Coin")],
              decoys=["teddy-bear", "books", "closed-book", "billed-cap", "womans-hat", "shorts", "briefs", "kimono",
                      "womans-clothes", "purse", "clutch-bag", "high-heeled-shoe", "womans-boot", "mans-shoe", "flat-shoe",
                      "ballet-shoes", "bikini", "lotion-bottle", "gem-stone", "ribbon", "candle", "light-bulb", "headphone",
                      "mobile-phone", "laptop", "balloon", "unicorn", "moon-cake", "star", "cat", "yarn", "thread"],
              light=(240, 236, 255)),
    LevelSpec("bathroom", "Bathroom", paint_bathroom,
              items=[("toothbrush", "Toothbrush"), ("soap", "Soap"), ("sponge", "Sponge"), ("lotion-bottle", "Lotion"),
                     ("razor", "Razor"), ("plunger", "Plunger"), ("roll-of-paper", "Toilet Paper"), ("shower", "Shower"),
                     ("bucket", "Bucket"), ("hair-pick", "Hair Pick"), ("adhesive-bandage", "Bandage"), ("pill", "Pill"),
                     ("broom", "Broom"), ("mirror", "Mirror"), ("tropical-fish", "Fish"), ("bubbles", "Bubbles")],
              decoys=["lipstick", "test-tube", "syringe", "thermometer", "wastebasket",
                      "potted-plant", "herb", "cactus", "tulip", "hibiscus", "spiral-shell", "octopus", "whale",
                      "dolphin", "crab", "turtle", "frog", "droplet", "water-wave", "snail", "t-shirt", "socks", "shorts",
                      "briefs", "one-piece-swimsuit", "bikini", "teacup-without-handle", "tumbler-glass", "scissors"],
              light=(236, 248, 255)),
    LevelSpec("attic", "Attic", paint_attic,
              items=[("old-key", "Old Key"), ("scroll", "Scroll"), ("hourglass-done", "Hourglass"), ("dagger", "Dagger"),
                     ("telescope", "Telescope"), ("red-paper-lantern", "Lantern"), ("violin", "Violin"),
                     ("world-map", "Map"), ("feather", "Feather"), ("top-hat", "Top Hat"), ("crystal-ball", "Crystal Ball"),
                     ("mantelpiece-clock", "Clock"), ("spider-web", "Spider Web"), ("locked", "Padlock"),
                     ("trumpet", "Trumpet"), ("bat", "Bat")],
              decoys=["package", "books", "closed-book", "candle", "teddy-bear", "umbrella", "closed-umbrella", "ghost",
                      "skull", "spider", "mouse", "rat", "broom", "basket", "bucket", "wood", "hammer",
                      "shield", "crossed-swords", "amphora", "framed-picture", "radio", "telephone", "film-projector",
                      "videocassette", "joystick", "puzzle-piece", "game-die", "nesting-dolls", "kite", "yarn", "coin"],
              light=(255, 222, 180)),
    LevelSpec("library", "Library", paint_library,
              items=[("open-book", "Open Book"), ("fountain-pen", "Pen"), ("magnifying-glass-tilted-left", "Magnifier"),
                     ("glasses", "Glasses"), ("candle", "Candle"), ("hourglass-not-done", "Hourglass"),
                     ("bookmark", "Bookmark"), ("notebook", "Notebook"), ("envelope", "Envelope"), ("owl", "Owl"),
                     ("microscope", "Microscope"), ("abacus", "Abacus"), ("paperclip", "Paperclip"), ("scroll", "Scroll"),
                     ("feather", "Feather"), ("teacup-without-handle", "Teacup")],
              decoys=["books", "blue-book", "green-book", "orange-book", "closed-book", "ledger", "notebook-with-decorative-cover",
                      "spiral-notepad", "page-facing-up", "page-with-curl", "card-index", "file-folder", "memo",
                      "pencil", "crayon", "straight-ruler", "triangular-ruler", "pushpin", "round-pushpin", "bookmark-tabs",
                      "label", "receipt", "rolled-up-newspaper", "newspaper", "mantelpiece-clock", "globe-showing-asia-australia",
                      "telescope", "light-bulb", "hot-beverage", "cat", "amphora", "potted-plant"],
              light=(255, 230, 200)),
    LevelSpec("workshop", "Workshop", paint_workshop,
              items=[("hammer", "Hammer"), ("wrench", "Wrench"), ("screwdriver", "Screwdriver"), ("carpentry-saw", "Saw"),
                     ("axe", "Axe"), ("clamp", "Clamp"), ("nut-and-bolt", "Nut & Bolt"), ("magnet", "Magnet"),
                     ("toolbox", "Toolbox"), ("flashlight", "Flashlight"), ("battery", "Battery"), ("light-bulb", "Light Bulb"),
                     ("straight-ruler", "Ruler"), ("electric-plug", "Plug"), ("paintbrush", "Paintbrush"), ("gear", "Gear")],
              decoys=["pick", "hammer-and-pick", "hammer-and-wrench", "shovel", "broom", "bucket", "brick", "wood",
                      "oil-drum", "fire-extinguisher", "chains", "link", "hook", "ladder", "package", "safety-vest",
                      "rescue-workers-helmet", "gloves", "goggles", "triangular-ruler", "pencil", "scissors", "mouse-trap",
                      "radio", "fuel-pump", "wheel", "bicycle", "kick-scooter", "control-knobs",
                      "level-slider", "satellite-antenna", "hourglass-done", "canned-food", "crayon", "spider-web"],
              light=(248, 244, 236)),
    LevelSpec("toy_room", "Toy Room", paint_toy_room,
              items=[("teddy-bear", "Teddy Bear"), ("kite", "Kite"), ("yo-yo", "Yo-Yo"), ("puzzle-piece", "Jigsaw"),
                     ("game-die", "Dice"), ("nesting-dolls", "Dolls"), ("rocket", "Rocket"), ("racing-car", "Race Car"),
                     ("locomotive", "Train"), ("drum", "Drum"), ("soccer-ball", "Soccer Ball"), ("magic-wand", "Magic Wand"),
                     ("crayon", "Crayon"), ("artist-palette", "Palette"), ("chess-pawn", "Pawn"), ("skateboard", "Skateboard")],
              decoys=["balloon", "wrapped-gift", "party-popper", "confetti-ball", "pinata", "joystick", "video-game",
                      "basketball", "baseball", "tennis", "volleyball", "flying-disc", "ping-pong", "bowling", "unicorn",
                      "t-rex", "sauropod", "dragon", "duck", "rabbit", "panda", "monkey", "lion",
                      "trophy", "sports-medal", "ribbon", "lollipop", "candy", "crown", "star", "rainbow", "sailboat",
                      "airplane", "bus", "automobile", "helicopter", "tractor", "roller-skate"],
              light=(255, 250, 240)),
    LevelSpec("music_room", "Music Room", paint_music_room, locked=True,
              items=[("guitar", "Guitar"), ("violin", "Violin"), ("trumpet", "Trumpet"), ("saxophone", "Saxophone"),
                     ("drum", "Drum"), ("banjo", "Banjo"), ("accordion", "Accordion"), ("flute", "Flute"),
                     ("maracas", "Maracas"), ("harp", "Harp"), ("microphone", "Microphone"), ("headphone", "Headphones"),
                     ("radio", "Radio"), ("musical-score", "Sheet Music"), ("trombone", "Trombone"), ("bell", "Bell")],
              decoys=["musical-note", "musical-notes", "long-drum", "postal-horn", "studio-microphone", "loudspeaker",
                      "speaker-high-volume", "optical-disk", "dvd", "videocassette", "level-slider", "control-knobs",
                      "hourglass-done", "candle", "bouquet", "rose", "tulip", "amphora",
                      "framed-picture", "ticket", "admission-tickets", "performing-arts", "trophy", "crown", "cat",
                      "teacup-without-handle", "wind-chime", "mirror-ball", "sparkles", "star", "books", "scroll"],
              light=(255, 236, 214)),
]


# --- Outdoors ---------------------------------------------------------------------------------


def paint_garden(s):
    s.sky("#7cc6ff", "#d6f0ff", 420, sun=(1260, 110, 60, "#ffe066"))
    s.hills(420, 60, "#8fd17a", waves=2)
    s.ground(400, "#7cc462", "#5aa647", tufts="#3f8a35")
    s.fence(0, 1440, 420, h=120)
    s.prop("house-with-garden", 220, 400, 300)
    s.prop("deciduous-tree", 1180, 520, 380)
    s.table(560, 500, 320, 100, "#b07a45")
    s.area(0, 440, 500, 640, sizes=(66, 100), tilt=30)
    s.area(900, 540, 1440, 700, sizes=(66, 100), tilt=30)
    s.area(0, 640, 1440, 810, sizes=(66, 104), tilt=35)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=35)
    # Up high: the sky, the roof and the tree's crown.
    s.area(480, 120, 1000, 320, sizes=(60, 88), tilt=25, things=["black-bird", "leaf-fluttering-in-wind", "maple-leaf", "kite", "balloon"],
           hides=["butterfly", "honeybee", "bird"], crowd=0.4)
    s.area(110, 130, 330, 250, sizes=(60, 84), tilt=20, things=["black-bird", "leaf-fluttering-in-wind", "fallen-leaf", "maple-leaf"],
           hides=["bird", "snail", "frog"], crowd=0.4)
    s.area(1040, 190, 1320, 330, sizes=(60, 84), tilt=30, things=["maple-leaf", "fallen-leaf", "cherry-blossom", "nest-with-eggs"],
           hides=["lady-beetle", "butterfly", "honeybee", "strawberry"], crowd=0.4)
    s.light = (250, 255, 240)


def paint_beach(s):
    s.sky("#4fb3ff", "#bfe7ff", 330, sun=(200, 100, 55, "#fff3a0"))
    s.water(330, 520, "#1c9ad6", "#5fd0e8")
    s.ground(520, "#f8dfa0", "#eec77a")
    s.add('<path d="M0 520 Q360 500 720 530 T1440 520 V540 H0 Z" fill="#ffffff" fill-opacity="0.6"/>')
    s.prop("sailboat", 1000, 470, 160)
    s.prop("lighthouse", 1340, 460, 220)
    s.prop("palm-tree", 110, 720, 340)
    s.prop("beach-with-umbrella", 740, 620, 220)
    s.blanket(420, 700, 460, 160, "#ff6b6b")
    s.area(0, 540, 1440, 660, sizes=(64, 100), tilt=35)
    s.area(0, 660, 1440, 810, sizes=(66, 104), tilt=40)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=40)
    s.area(60, 380, 1300, 500, sizes=(64, 92), tilt=25)
    # The sky and the palm's crown.
    s.area(360, 120, 1100, 300, sizes=(60, 88), tilt=30, things=["kite", "balloon", "parrot", "airplane", "helicopter"],
           hides=["volleyball", "womans-hat", "flamingo"], crowd=0.4)
    s.area(20, 390, 240, 480, sizes=(60, 84), tilt=20, things=["parrot", "dove", "leaf-fluttering-in-wind"],
           hides=["coconut", "sunglasses", "womans-hat"], crowd=0.4)
    s.light = (255, 250, 235)


def paint_campsite(s):
    s.sky("#1d2b53", "#5b6ea8", 430, night=True, clouds=0)
    s.hills(440, 80, "#2e4a3a", waves=3)
    s.hills(470, 40, "#3b5e47", waves=5, phase=1.0)
    s.ground(460, "#4f7a45", "#35583a", tufts="#2b4a2e")
    s.prop("evergreen-tree", 120, 520, 380)
    s.prop("evergreen-tree", 1320, 500, 400)
    s.prop("tent", 420, 560, 300)
    s.prop("fire", 760, 650, 150)
    s.add('<circle cx="760" cy="600" r="260" fill="#ffb347" fill-opacity="0.12"/>')
    s.crate(960, 520, 300, 120, color="#8a5a33")
    s.area(180, 560, 620, 700, sizes=(66, 100), tilt=30)
    s.area(600, 480, 940, 640, sizes=(66, 100), tilt=30)
    s.area(1000, 560, 1440, 690, sizes=(66, 100), tilt=30)
    s.area(0, 680, 1440, 810, sizes=(66, 104), tilt=40)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=40)
    s.area(880, 300, 1240, 440, sizes=(60, 90), tilt=20)
    # The night sky and the fir trees.
    s.area(300, 120, 860, 300, sizes=(60, 84), tilt=25, things=["bat", "shooting-star", "star", "crescent-moon"],
           hides=["owl"], crowd=0.4)
    s.area(40, 200, 210, 430, sizes=(60, 84), tilt=25, things=["bat", "spider-web", "leaf-fluttering-in-wind", "fallen-leaf"],
           hides=["owl", "chipmunk", "raccoon", "flashlight"], crowd=0.4)
    s.area(1230, 190, 1410, 420, sizes=(60, 84), tilt=25, things=["bat", "spider-web", "leaf-fluttering-in-wind", "fallen-leaf"],
           hides=["owl", "chipmunk", "raccoon", "backpack"], crowd=0.4)
    s.light = (255, 224, 196)


def paint_farm(s):
    s.sky("#8fd3ff", "#e4f6ff", 380, sun=(1100, 90, 55, "#ffe066"))
    s.hills(390, 70, "#a8d77a", waves=2, phase=0.5)
    s.ground(380, "#b4d67a", "#8dbb55", tufts="#6a9a3e")
    s.prop("hut", 250, 470, 300)
    s.prop("tractor", 1230, 560, 280)
    s.fence(420, 1060, 470, h=100, color="#c8914f")
    s.crate(560, 560, 220, 110)
    s.crate(820, 600, 220, 110)
    s.area(0, 480, 520, 650, sizes=(66, 104), tilt=25)
    s.area(420, 300, 1060, 420, sizes=(60, 92), tilt=20)
    # The sky and the hut's roof.
    s.area(480, 120, 1040, 280, sizes=(60, 84), tilt=25, things=["black-bird", "leaf-fluttering-in-wind", "kite", "balloon", "airplane"],
           hides=["duck"], crowd=0.4)
    s.area(120, 190, 380, 300, sizes=(60, 84), tilt=20, things=["black-bird", "leaf-fluttering-in-wind", "maple-leaf", "fallen-leaf"],
           hides=["cat", "rooster", "chicken"], crowd=0.4)
    s.area(0, 650, 1440, 810, sizes=(66, 108), tilt=30)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=30)
    s.light = (255, 250, 232)


def paint_winter(s):
    s.sky("#9cc3e6", "#e8f2fb", 420, clouds=4)
    s.hills(430, 90, "#ffffff", waves=2)
    s.ground(420, "#f7fbff", "#dbe8f5")
    for _ in range(140):
        s.add(f'<circle cx="{s.rng.uniform(0, 1440):.0f}" cy="{s.rng.uniform(0, 960):.0f}" r="{s.rng.uniform(1.5, 4):.1f}" fill="#ffffff" fill-opacity="0.9"/>')
    s.prop("house", 1180, 460, 300)
    s.prop("evergreen-tree", 120, 480, 300)
    s.prop("snow-capped-mountain", 620, 430, 260)
    s.table(480, 560, 380, 110, "#8a5a33")
    s.area(0, 470, 430, 640, sizes=(66, 100), tilt=30)
    s.area(880, 500, 1440, 660, sizes=(66, 100), tilt=30)
    s.area(0, 660, 1440, 810, sizes=(66, 104), tilt=35)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=35)
    # The snowy sky and the house's roof.
    s.area(300, 120, 960, 300, sizes=(60, 84), tilt=30, things=["sparkles", "balloon", "black-bird", "kite", "airplane"],
           hides=["snowflake", "bell", "scarf"], crowd=0.4)
    s.area(1050, 180, 1310, 300, sizes=(60, 84), tilt=20, things=["ice", "sparkles", "black-bird", "red-paper-lantern"],
           hides=["wrapped-gift", "gloves", "cookie", "snowflake"], crowd=0.4)
    s.light = (236, 244, 255)


def paint_park(s):
    s.sky("#80cfff", "#dff3ff", 400, sun=(140, 90, 50, "#fff08a"))
    s.hills(400, 50, "#9bd68a", waves=3)
    s.ground(390, "#86cc6e", "#62ad50", tufts="#4b8f3d")
    s.add('<ellipse cx="1080" cy="560" rx="330" ry="110" fill="#4aa8d8"/><ellipse cx="1080" cy="556" rx="300" ry="92" fill="#6cc4ea"/>')
    s.prop("fountain", 420, 470, 200)
    s.prop("deciduous-tree", 120, 560, 360)
    s.prop("bicycle", 700, 520, 180)
    s.blanket(560, 700, 520, 170, "#4f8fe0")
    s.area(780, 470, 1380, 650, sizes=(64, 96), tilt=30)
    s.area(0, 560, 1440, 660, sizes=(64, 100), tilt=30)
    s.area(0, 660, 1440, 810, sizes=(66, 104), tilt=35)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=35)
    # The sky and the tree's crown.
    s.area(420, 120, 1300, 300, sizes=(60, 88), tilt=30, things=["black-bird", "airplane", "leaf-fluttering-in-wind", "helicopter", "maple-leaf"],
           hides=["kite", "balloon", "flying-disc"], crowd=0.4)
    s.area(20, 230, 260, 400, sizes=(60, 84), tilt=25, things=["fallen-leaf", "leaf-fluttering-in-wind", "bird", "cherries"],
           hides=["butterfly", "chipmunk", "kite", "red-apple"], crowd=0.4)
    s.light = (250, 255, 242)


OUTDOORS = CategorySpec("1_Outdoors", "outdoors", "Great Outdoors")
OUTDOORS.levels = [
    LevelSpec("garden", "Garden", paint_garden,
              items=[("sunflower", "Sunflower"), ("tulip", "Tulip"), ("rose", "Rose"), ("snail", "Snail"),
                     ("lady-beetle", "Ladybug"), ("butterfly", "Butterfly"), ("honeybee", "Bee"), ("shovel", "Shovel"),
                     ("bucket", "Bucket"), ("seedling", "Seedling"), ("mushroom", "Mushroom"), ("strawberry", "Strawberry"),
                     ("hedgehog", "Hedgehog"), ("bird", "Bird"), ("frog", "Frog"), ("ant", "Ant")],
              decoys=["potted-plant", "herb", "four-leaf-clover", "shamrock", "fallen-leaf", "maple-leaf", "blossom",
                      "bouquet", "hibiscus", "white-flower", "cherry-blossom", "hyacinth", "wilted-flower", "cactus",
                      "carrot", "ear-of-corn", "tomato", "eggplant", "leafy-green", "bug", "worm", "cricket",
                      "beetle", "rabbit", "chipmunk", "basket", "rock", "wood", "bell-pepper", "pea-pod", "cucumber"],
              outdoor=True, light=(250, 255, 240)),
    LevelSpec("beach", "Beach", paint_beach,
              items=[("spiral-shell", "Shell"), ("crab", "Crab"), ("sunglasses", "Sunglasses"), ("soft-ice-cream", "Ice Cream"),
                     ("thong-sandal", "Flip-Flop"), ("coconut", "Coconut"), ("anchor", "Anchor"), ("flamingo", "Flamingo"),
                     ("tropical-fish", "Fish"), ("ring-buoy", "Life Ring"), ("octopus", "Octopus"), ("womans-hat", "Sun Hat"),
                     ("watermelon", "Watermelon"), ("volleyball", "Volleyball"), ("camera", "Camera"), ("bikini", "Bikini")],
              decoys=["one-piece-swimsuit", "shorts", "lotion-bottle", "umbrella-on-ground", "tropical-drink", "cup-with-straw",
                      "pineapple", "mango", "banana", "shaved-ice", "ice-cream", "bucket", "shovel", "turtle", "lobster",
                      "shrimp", "oyster", "blowfish", "dolphin", "whale", "seal", "kite", "parrot", "coral",
                      "water-wave", "diving-mask", "goggles", "flying-disc", "beach-with-umbrella", "rock", "sailboat", "t-shirt"],
              outdoor=True, light=(255, 250, 235)),
    LevelSpec("campsite", "Campsite", paint_campsite,
              items=[("flashlight", "Flashlight"), ("compass", "Compass"), ("world-map", "Map"), ("backpack", "Backpack"),
                     ("axe", "Axe"), ("canoe", "Canoe"), ("fishing-pole", "Fishing Rod"), ("hiking-boot", "Hiking Boot"),
                     ("owl", "Owl"), ("fox", "Fox"), ("chipmunk", "Chipmunk"), ("mushroom", "Mushroom"),
                     ("raccoon", "Raccoon"), ("hot-dog", "Hot Dog"), ("canned-food", "Can"), ("wood", "Logs")],
              decoys=["rock", "evergreen-tree", "fallen-leaf", "maple-leaf", "leaf-fluttering-in-wind", "herb",
                      "brown-mushroom", "hedgehog", "badger", "skunk", "deer", "wolf", "bear", "beaver", "bat", "spider-web",
                      "camping", "tent", "candle", "red-paper-lantern", "bucket", "pick", "shovel", "knot", "coat", "gloves",
                      "scarf", "billed-cap", "chestnut", "peanuts", "bacon", "cut-of-meat", "cookie"],
              outdoor=True, light=(255, 222, 190)),
    LevelSpec("farm", "Farm", paint_farm,
              items=[("cow", "Cow"), ("pig", "Pig"), ("chicken", "Hen"), ("ewe", "Sheep"), ("horse", "Horse"),
                     ("goat", "Goat"), ("duck", "Duck"), ("sheaf-of-rice", "Sheaf"), ("egg", "Egg"),
                     ("glass-of-milk", "Milk"), ("ear-of-corn", "Corn"), ("carrot", "Carrot"), ("potato", "Potato"),
                     ("basket", "Basket"), ("rooster", "Rooster"), ("cat", "Cat")],
              decoys=["dog", "mouse", "rabbit", "turkey", "goose", "baby-chick", "hatching-chick", "nest-with-eggs", "ox",
                      "water-buffalo", "ram", "donkey", "llama", "bucket", "wood", "rock", "shovel", "pick", "seedling",
                      "sunflower", "tulip", "herb", "jack-o-lantern", "tomato", "eggplant", "onion",
                      "garlic", "red-apple", "pear", "cheese-wedge", "butter", "honey-pot", "bread", "bell-pepper"],
              outdoor=True, light=(255, 250, 232)),
    LevelSpec("winter", "Winter Village", paint_winter,
              items=[("snowman", "Snowman"), ("sled", "Sled"), ("skis", "Skis"), ("ice-skate", "Ice Skate"),
                     ("scarf", "Scarf"), ("gloves", "Gloves"), ("coat", "Coat"), ("fox", "Fox"),
                     ("penguin", "Penguin"), ("polar-bear", "Polar Bear"), ("christmas-tree", "Xmas Tree"),
                     ("wrapped-gift", "Present"), ("snowflake", "Snowflake"), ("bell", "Bell"), ("cookie", "Cookie"),
                     ("deer", "Deer")],
              decoys=["snowman-without-snow", "cloud-with-snow", "ice", "evergreen-tree", "wood", "rock", "socks",
                      "womans-boot", "hiking-boot", "billed-cap", "top-hat", "teacup-without-handle", "shortcake",
                      "birthday-cake", "candy", "lollipop", "ribbon", "star", "sparkles", "rabbit",
                      "owl", "seal", "moon-cake", "chestnut", "red-paper-lantern", "party-popper", "balloon", "teddy-bear"],
              outdoor=True, light=(236, 244, 255)),
    LevelSpec("park", "Picnic Park", paint_park,
              items=[("basket", "Basket"), ("sandwich", "Sandwich"), ("red-apple", "Apple"), ("kite", "Kite"),
                     ("flying-disc", "Flying Disc"), ("dog", "Dog"), ("duck", "Duck"), ("lotus", "Lotus"),
                     ("balloon", "Balloon"), ("soft-ice-cream", "Ice Cream"), ("soccer-ball", "Soccer Ball"), ("open-book", "Open Book"),
                     ("butterfly", "Butterfly"), ("tropical-drink", "Cocktail"), ("swan", "Swan"), ("chipmunk", "Chipmunk")],
              decoys=["cup-with-straw", "beverage-box", "watermelon", "strawberry", "grapes", "cherries", "banana",
                      "cookie", "doughnut", "cheese-wedge", "bread", "baguette-bread", "hamburger", "hot-dog", "pizza",
                      "tulip", "rose", "sunflower", "blossom", "bouquet", "four-leaf-clover", "herb", "fallen-leaf",
                      "dove", "bird", "frog", "turtle", "snail", "lady-beetle", "honeybee", "baseball", "tennis",
                      "badminton", "umbrella", "sunglasses", "camera"],
              outdoor=True, light=(250, 255, 242)),
]


# --- Around town ------------------------------------------------------------------------------


def paint_market(s):
    s.wall("brick", "#d9a27a", "#b07a55", 700)
    s.floor("stone", "#c9c1b0", "#a39a88", 700)
    s.stall(60, 500, 600, 380, "#e74c3c")
    s.stall(780, 500, 600, 380, "#27ae60")
    s.crate(120, 760, 220, 110)
    s.crate(1080, 760, 240, 110)
    s.shelf(90, 370, 540, color="#a0703f")
    s.shelf(810, 370, 540, color="#a0703f")
    s.area(380, 700, 1060, 810, sizes=(66, 104), tilt=35)
    s.area(0, 830, 1440, 950, sizes=(64, 104), tilt=35)
    s.light = (255, 248, 232)


def paint_bakery(s):
    s.wall("stripes", "#fbe3e8", "#f6cdd6", 640, accent="#e8a0b4")
    s.floor("checker", "#fff4e0", "#c98f65", 640)
    s.shelf(60, 170, 560, color="#a0703f")
    s.shelf(60, 330, 560, color="#a0703f")
    s.shelf(820, 170, 560, color="#a0703f")
    s.shelf(820, 330, 560, color="#a0703f")
    s.counter(40, 510, 1360, 130, "#f6e6bf", "#a0703f", doors=6)
    s.table(480, 760, 480, 150, "#e8c9a0", cloth="#f28fa9")
    s.wall_area(640, 80, 800, 460, sizes=(60, 90))
    s.area(0, 680, 460, 950, sizes=(64, 104), tilt=35)
    s.area(980, 680, 1440, 950, sizes=(64, 104), tilt=35)
    s.light = (255, 244, 236)


def paint_classroom(s):
    s.wall("plain", "#f2e6c8", "#e3d2a8", 640)
    s.floor("wood", "#c8935a", "#b7824c", 640)
    s.rect(380, 70, 680, 300, "#8a5a33", 10)
    s.rect(396, 86, 648, 268, "#2f5d43", 6)
    s.add('<text x="720" y="200" font-family="Open Sans" font-weight="bold" font-size="64" text-anchor="middle" '
          'fill="#ffffff" fill-opacity="0.85">A B C  1 2 3</text>')
    s.add('<path d="M460 280 q60 -40 120 0 t120 0" stroke="#ffffff" stroke-opacity="0.7" stroke-width="5" fill="none"/>')
    s.rect(380, 370, 680, 18, "#8a5a33", 4)
    s.surfaces.append((400, 1040, 372, 50, 76))
    s.shelf(40, 200, 300, color="#a0703f")
    s.shelf(1100, 200, 300, color="#a0703f")
    s.bookcase(40, 300, 300, 340, "#a0703f", shelves=2)
    s.bookcase(1100, 300, 300, 340, "#a0703f", shelves=2)
    s.table(420, 600, 600, 120, "#d9a566")
    s.area(0, 700, 1440, 810, sizes=(66, 104), tilt=35)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=35)
    s.light = (255, 248, 232)


def paint_post_office(s):
    s.wall("stripes", "#dde8f3", "#c7d8ea", 620, accent="#8fb0d1")
    s.floor("stone", "#d0c8b8", "#b0a896", 620)
    s.bookcase(40, 60, 520, 420, "#6d7f91", shelves=3, books=False)
    s.window(700, 70, 280, 210, frame="#f4f4f4")
    s.frame(1080, 70, 300, 200, color="#c0392b", inner="#fff6e0", icon="world-map")
    s.counter(40, 520, 1360, 140, "#f4ead6", "#4f6d8a", doors=6)
    s.shelf(660, 380, 720, color="#6d7f91")
    s.area(0, 700, 1440, 810, sizes=(66, 108), tilt=35)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=35)
    s.light = (246, 248, 255)


def paint_sports_shop(s):
    s.wall("plain", "#e3f0e8", "#c9dfd1", 620)
    s.floor("wood", "#d8b07a", "#c99f66", 620)
    s.shelf(40, 170, 640, color="#5a7d6a")
    s.shelf(40, 330, 640, color="#5a7d6a")
    s.shelf(760, 170, 640, color="#5a7d6a")
    s.shelf(760, 330, 640, color="#5a7d6a")
    s.cabinet(80, 480, 520, 140, "#3f6b57", doors=3)
    s.cabinet(840, 480, 520, 140, "#3f6b57", doors=3)
    s.prop("goal-net", 720, 800, 300)
    s.area(0, 660, 1440, 810, sizes=(66, 108), tilt=40)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=40)
    s.light = (246, 255, 248)


def paint_harbour(s):
    s.sky("#ffb88c", "#ffe0b8", 330, sun=(300, 230, 70, "#fff0c0"), clouds=3)
    s.water(330, 620, "#2b7bb9", "#4fa3d9")
    s.prop("lighthouse", 1300, 420, 260)
    s.prop("passenger-ship", 700, 470, 300)
    s.prop("sailboat", 200, 480, 160)
    s.rect(0, 600, 1440, 360, s.lin([(0, "#b58a5a"), (1, "#8a6239")]))
    for i in range(0, 1440, 80):
        s.rect(i, 600, 4, 360, "#6b4a2a")
    s.rect(0, 596, 1440, 16, "#6b4a2a")
    s.crate(80, 620, 260, 120)
    s.crate(1100, 620, 260, 120, color="#a0703f")
    s.area(0, 640, 1440, 810, sizes=(66, 108), tilt=40)
    s.area(0, 810, 1440, 950, sizes=(64, 104), tilt=40)
    s.area(40, 480, 1240, 590, sizes=(60, 92), tilt=20)
    # The sky and the ship's deck.
    s.area(460, 120, 1180, 280, sizes=(60, 84), tilt=30, things=["black-bird", "kite", "airplane", "helicopter", "balloon"],
           hides=["parrot"], crowd=0.4)
    s.area(580, 330, 840, 420, sizes=(60, 84), tilt=20, things=["package", "chains", "bird", "dove"],
           hides=["ring-buoy", "anchor", "telescope", "compass", "parrot"])
    s.area(1200, 250, 1400, 420, sizes=(60, 84), tilt=20, things=["black-bird", "chains", "package"],
           hides=["telescope", "compass", "knot", "ring-buoy"])
    s.light = (255, 236, 214)


TOWN = CategorySpec("2_Town", "town", "Around Town")
TOWN.levels = [
    LevelSpec("market", "Market", paint_market,
              items=[("watermelon", "Watermelon"), ("pineapple", "Pineapple"), ("grapes", "Grapes"), ("lemon", "Lemon"),
                     ("peach", "Peach"), ("cherries", "Cherries"), ("avocado", "Avocado"), ("eggplant", "Eggplant"),
                     ("tomato", "Tomato"), ("bell-pepper", "Pepper"), ("garlic", "Garlic"), ("kiwi-fruit", "Kiwi"),
                     ("money-bag", "Money Bag"), ("balance-scale", "Scales"), ("shopping-bags", "Paper Bags"),
                     ("coconut", "Coconut")],
              decoys=["red-apple", "green-apple", "pear", "banana", "mango", "melon", "tangerine", "strawberry",
                      "blueberries", "olive", "onion", "potato", "carrot", "broccoli", "cucumber", "leafy-green",
                      "hot-pepper", "ear-of-corn", "mushroom", "peanuts", "basket", "coin", "dollar-banknote",
                      "receipt", "shopping-cart", "jar", "honey-pot", "cheese-wedge", "bread", "ginger-root", "pea-pod"],
              light=(255, 248, 232)),
    LevelSpec("bakery", "Bakery", paint_bakery,
              items=[("croissant", "Croissant"), ("baguette-bread", "Baguette"), ("pretzel", "Pretzel"),
                     ("doughnut", "Doughnut"), ("cupcake", "Cupcake"), ("birthday-cake", "Cake"), ("pie", "Pie"),
                     ("waffle", "Waffle"), ("pancakes", "Pancakes"), ("bagel", "Bagel"), ("hot-beverage", "Hot Drink"),
                     ("butter", "Butter"), ("chocolate-bar", "Chocolate"), ("lollipop", "Lollipop"), ("teapot", "Teapot"),
                     ("cookie", "Cookie")],
              decoys=["bread", "shortcake", "custard", "moon-cake", "fortune-cookie", "candy", "honey-pot",
                      "glass-of-milk", "teacup-without-handle", "cup-with-straw", "bubble-tea", "jar", "strawberry",
                      "cherries", "blueberries", "banana", "lemon", "peach", "ice-cream", "soft-ice-cream", "shaved-ice",
                      "dango", "spoon", "fork-and-knife", "bowl-with-spoon", "sandwich", "flatbread", "salt", "coin"],
              light=(255, 244, 236)),
    LevelSpec("classroom", "Classroom", paint_classroom,
              items=[("pencil", "Pencil"), ("crayon", "Crayon"), ("straight-ruler", "Ruler"), ("scissors", "Scissors"),
                     ("notebook", "Notebook"), ("backpack", "Backpack"), ("globe-showing-europe-africa", "Globe"),
                     ("abacus", "Abacus"), ("microscope", "Microscope"), ("paperclip", "Paperclip"),
                     ("clipboard", "Clipboard"), ("graduation-cap", "Grad Cap"), ("red-apple", "Apple"),
                     ("artist-palette", "Palette"), ("test-tube", "Test Tube"), ("magnet", "Magnet")],
              decoys=["books", "blue-book", "green-book", "orange-book", "closed-book", "open-book", "ledger",
                      "spiral-notepad", "memo", "page-facing-up", "triangular-ruler", "pushpin", "round-pushpin",
                      "black-nib", "fountain-pen", "pen", "paintbrush", "bookmark", "file-folder", "calendar",
                      "alarm-clock", "light-bulb", "telescope", "alembic", "petri-dish", "dna", "bar-chart",
                      "chart-increasing", "soccer-ball", "basketball", "sandwich", "beverage-box", "potted-plant"],
              light=(255, 248, 232)),
    LevelSpec("post_office", "Post Office", paint_post_office,
              items=[("envelope", "Envelope"), ("package", "Parcel"), ("postbox", "Postbox"), ("newspaper", "Newspaper"),
                     ("memo", "Memo"), ("calendar", "Calendar"), ("label", "Tag"), ("briefcase", "Briefcase"),
                     ("telephone", "Telephone"), ("fax-machine", "Fax"), ("inbox-tray", "Inbox Tray"),
                     ("postal-horn", "Post Horn"), ("bellhop-bell", "Desk Bell"), ("ledger", "Ledger"),
                     ("magnifying-glass-tilted-right", "Magnifier"), ("scissors", "Scissors")],
              decoys=["e-mail", "incoming-envelope", "envelope-with-arrow", "outbox-tray", "page-facing-up", "page-with-curl",
                      "rolled-up-newspaper", "receipt", "card-index", "card-file-box", "file-cabinet", "file-folder",
                      "open-file-folder", "clipboard", "spiral-notepad", "spiral-calendar", "tear-off-calendar", "pushpin",
                      "round-pushpin", "paperclip", "linked-paperclips", "black-nib", "pen", "pencil", "straight-ruler",
                      "identification-card", "credit-card", "coin", "closed-mailbox-with-raised-flag", "printer", "scroll"],
              light=(246, 248, 255)),
    LevelSpec("sports_shop", "Sports Shop", paint_sports_shop,
              items=[("basketball", "Basketball"), ("baseball", "Baseball"), ("tennis", "Tennis Ball"),
                     ("american-football", "Football"), ("bowling", "Bowling"), ("boxing-glove", "Glove"),
                     ("ice-hockey", "Ice Hockey"), ("badminton", "Badminton"), ("ping-pong", "Ping Pong"),
                     ("trophy", "Trophy"), ("sports-medal", "Medal"), ("roller-skate", "Roller Skate"),
                     ("ice-skate", "Ice Skate"), ("diving-mask", "Diving Mask"), ("bow-and-arrow", "Bow"),
                     ("running-shoe", "Sneaker")],
              decoys=["soccer-ball", "volleyball", "rugby-football", "softball", "cricket-game", "field-hockey", "lacrosse",
                      "flying-disc", "skateboard", "skis", "sled", "curling-stone", "fishing-pole", "goggles",
                      "1st-place-medal", "2nd-place-medal", "3rd-place-medal", "rosette", "running-shirt",
                      "martial-arts-uniform", "billed-cap", "socks", "shorts", "t-shirt", "stopwatch", "bullseye",
                      "flag-in-hole", "kick-scooter", "bicycle", "backpack", "cup-with-straw", "tumbler-glass"],
              light=(246, 255, 248)),
    LevelSpec("harbour", "Harbour", paint_harbour,
              items=[("anchor", "Anchor"), ("canoe", "Canoe"), ("fish", "Fish"), ("crab", "Crab"), ("lobster", "Lobster"),
                     ("octopus", "Octopus"), ("whale", "Whale"), ("knot", "Rope"), ("ring-buoy", "Life Ring"),
                     ("net-with-handle", "Fishing Net"), ("oil-drum", "Oil Drum"), ("compass", "Compass"), ("telescope", "Telescope"),
                     ("shrimp", "Shrimp"), ("parrot", "Parrot"), ("speedboat", "Speedboat")],
              decoys=["tropical-fish", "blowfish", "squid", "oyster", "spiral-shell", "seal", "dolphin", "shark",
                      "jellyfish", "turtle", "bird", "dove", "duck", "package", "wood", "bucket", "fishing-pole",
                      "chains", "link", "hook", "world-map", "scroll", "ship", "ferry", "motor-boat", "sailboat",
                      "water-wave", "droplet", "coat", "billed-cap", "cat", "rock", "canned-food"],
              outdoor=True, light=(255, 236, 214)),
]


def categories():
    """The categories in catalogue order: the first is the one the main menu plays."""
    return [HOME, OUTDOORS, TOWN]
