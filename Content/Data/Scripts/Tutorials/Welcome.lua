-- The demo's tutorials listen and wait: what they show comes with the
-- manager's script methods.
for _, name in ipairs({"Welcome", "FirstCustomer"}) do
  Tutorials[name] = {
    HandleEvent = function(manager, eventId, argument) end,
    StartTutorial = function(manager) end,
  }
end
