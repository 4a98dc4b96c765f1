import { PageNotBuilt } from '../PageNotBuilt';

export default function IdeaPage() {
  return <PageNotBuilt name="Idea" />;
}
