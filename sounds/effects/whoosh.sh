# A whoosh: airy noise swelling and fading, as a thing flies past.
noise n.wav 0.45 pinknoise 0.2 0.25
shape w.wav n.wav bandpass 700 0.7q flanger 0 2 0 71 0.5 sine 25 lin
finish w.wav -14
