# A plate clattering on the floor (it does not break): a ring and a rattle.
bell a.wav 0.6 1200
noise n.wav 0.25 whitenoise 0.005 0.2
shape n2.wav n.wav highpass 2500
mixdown m.wav a.wav n2.wav
finish m.wav -14
